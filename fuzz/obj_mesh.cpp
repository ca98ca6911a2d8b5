// A mesh file (OBJ) as the mesh library reads it.
#include "FuzzSupport.h"
#include "platform/render/ObjMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = hd::fuzz::WriteScratch("mesh.obj", data, size);
  hd::MeshData mesh;
  std::string error;
  hd::LoadObjMesh(path, mesh, error);
  return 0;
}
