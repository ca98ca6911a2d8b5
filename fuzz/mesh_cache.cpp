// The cache of parsed mesh files as a start reads it. The input is the file
// without its checksum, which is added here: a mutation would otherwise
// never get past it. The mesh text it stands for is the seed's own, so the
// header's hash of it can match.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/render/MeshCache.h"

namespace {

constexpr char kPath[] = "meshes/triangle.obj";
constexpr char kText[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool folder = [] { return ::setenv("HD_RENDER_CACHE", hd::fuzz::ScratchDir().c_str(), 1) == 0; }();
  if (!folder) return 0;
  std::string file(reinterpret_cast<const char*>(data), size);
  const uint64_t sum = hd::MeshCacheChecksum(file);
  file.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  const std::string name = std::filesystem::path(hd::MeshCacheFile(kPath)).filename().string();
  hd::fuzz::WriteScratch(name, reinterpret_cast<const uint8_t*>(file.data()), file.size());
  hd::MeshData mesh;
  if (hd::ReadMeshCache(kPath, kText, mesh))
    for (uint32_t i : mesh.indices)
      if (i >= mesh.vertices.size()) __builtin_trap();
  std::filesystem::remove(hd::fuzz::ScratchDir() / name);
  return 0;
}
