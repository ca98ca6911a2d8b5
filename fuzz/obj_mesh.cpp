// A mesh file (OBJ) as the mesh library reads it, from its text.
#include "FuzzSupport.h"
#include "platform/render/ObjMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::MeshData mesh;
  std::string error;
  if (hd::ParseObjMesh("mesh.obj", std::string_view(reinterpret_cast<const char*>(data), size), mesh, error))
    for (uint32_t i : mesh.indices)
      if (i >= mesh.vertices.size()) __builtin_trap();
  return 0;
}
