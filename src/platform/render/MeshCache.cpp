/*
 * Stores parsed meshes as raw binary files and reads them back while the source text is unchanged.
 * A file holds the Header, the path, the vertices, the indices and a checksum, in that order.
 * LoadObjMeshCached reads the text, tries ReadMeshCache, and on a miss parses and calls
 * WriteMeshCache. A cache file that cannot be used costs only a parse: the reader returns false
 * and leaves its output alone.
 */
#include "platform/render/MeshCache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/render/RenderCache.h"
#include "platform/render/ObjMesh.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'H', 'D', 'M', 'E', 'S', 'H', '0', '1'};
// Changed whenever the reader or FinishMesh would make another mesh from the same text.
constexpr uint32_t kReaderVersion = 1;
// The meshes of a level are at most a few MB: a file far larger is no cache of ours.
constexpr uintmax_t kMostBytes = 256u << 20;

using disk_cache::Hash;
using disk_cache::Hasher;

fs::path FileFor(const std::string& path) { return RenderCacheFile("mesh", Hash(path)); }

// Written byte for byte, so its layout is the file format. The last field fills it to 64 bytes,
// leaving no padding of undefined content to be hashed.
struct Header {
  char magic[8];
  uint32_t version;
  uint32_t vertexBytes;
  uint64_t sourceSize;
  uint64_t sourceHash;
  uint64_t pathSize;
  uint64_t vertices;
  uint64_t indices;
  float boundingRadius;
  uint32_t unused;
};

// Fills what identifies the source; the counts and the radius stay zero for the writer to set.
Header HeaderFor(const std::string& path, std::string_view source) {
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof(kMagic));
  h.version = kReaderVersion;
  // Catches a MeshVertex of another size. Reordering its fields keeps the size and needs a new
  // kReaderVersion.
  h.vertexBytes = sizeof(MeshVertex);
  h.sourceSize = source.size();
  h.sourceHash = Hash(source);
  h.pathSize = path.size();
  return h;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool ReadMeshCache(const std::string& path, std::string_view source, MeshData& out) {
  const fs::path file = FileFor(path);
  if (file.empty()) return false;
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  // The lower bound also keeps the subtractions below from wrapping.
  if (ec || size < sizeof(Header) + sizeof(uint64_t) || size > kMostBytes) return false;
  const std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
  if (!f) return false;
  // Zero bytes succeed without a call, since an empty vector may have no buffer to point to.
  auto read = [&](void* to, size_t n) { return n == 0 || std::fread(to, 1, n, f.get()) == n; };
  Header h;
  if (!read(&h, sizeof(h))) return false;
  const Header want = HeaderFor(path, source);
  if (std::memcmp(h.magic, want.magic, sizeof(h.magic)) != 0 || h.version != want.version ||
      h.vertexBytes != want.vertexBytes || h.sourceSize != want.sourceSize || h.sourceHash != want.sourceHash ||
      h.pathSize != want.pathSize)
    return false;
  // The counts must fill the file exactly before they size anything.
  const uintmax_t room = size - sizeof(Header) - sizeof(uint64_t) - path.size();
  // The path test comes first because `room` has wrapped around if the path is longer than what is
  // left. Dividing before multiplying keeps a huge vertex count from overflowing. Were a vertex 32
  // bytes, a room of 104 with 2 vertices would leave 40 bytes, so exactly 10 indices.
  if (size - sizeof(Header) - sizeof(uint64_t) < path.size() || h.vertices > room / sizeof(MeshVertex) ||
      h.indices != (room - h.vertices * sizeof(MeshVertex)) / sizeof(uint32_t) ||
      room != h.vertices * sizeof(MeshVertex) + h.indices * sizeof(uint32_t))
    return false;
  // The file is named by a hash of the path, which two paths could share; the stored path settles
  // it.
  std::string named(path.size(), '\0');
  if (!read(named.data(), named.size()) || named != path) return false;
  MeshData m;
  m.vertices.resize(static_cast<size_t>(h.vertices));
  m.indices.resize(static_cast<size_t>(h.indices));
  uint64_t sum = 0;
  if (!read(m.vertices.data(), m.vertices.size() * sizeof(MeshVertex)) ||
      !read(m.indices.data(), m.indices.size() * sizeof(uint32_t)) || !read(&sum, sizeof(sum)))
    return false;
  // Covers all that stands before the checksum, in file order.
  Hasher check;
  check.Add(&h, sizeof(h));
  check.Add(named.data(), named.size());
  check.Add(m.vertices.data(), m.vertices.size() * sizeof(MeshVertex));
  check.Add(m.indices.data(), m.indices.size() * sizeof(uint32_t));
  if (check.Finish() != sum) return false;
  // What the parser makes: whole triangles of vertices that exist.
  if (m.indices.empty() || m.indices.size() % 3 != 0) return false;
  for (uint32_t i : m.indices)
    if (i >= m.vertices.size()) return false;
  m.boundingRadius = h.boundingRadius;
  // Assigned only after the last check, so a failed read leaves `out` as it was for the parser.
  out = std::move(m);
  return true;
}

void WriteMeshCache(const std::string& path, std::string_view source, const MeshData& mesh) {
  const fs::path file = FileFor(path);
  if (file.empty()) return;
  Header h = HeaderFor(path, source);
  h.vertices = mesh.vertices.size();
  h.indices = mesh.indices.size();
  h.boundingRadius = mesh.boundingRadius;
  std::string data(reinterpret_cast<const char*>(&h), sizeof(h));
  data += path;
  data.append(reinterpret_cast<const char*>(mesh.vertices.data()), mesh.vertices.size() * sizeof(MeshVertex));
  data.append(reinterpret_cast<const char*>(mesh.indices.data()), mesh.indices.size() * sizeof(uint32_t));
  // No checksum is added here: the reader expects it in the last eight bytes, so it is up to
  // disk_cache::Write to append it.
  disk_cache::Write(file, std::move(data));
}

std::string MeshCacheFile(const std::string& path) { return FileFor(path).string(); }

uint64_t MeshCacheChecksum(std::string_view body) { return Hash(body); }

// The text is read even on a hit, as its size and hash decide whether the cached mesh still
// applies. Only a mesh that parsed is written.
bool LoadObjMeshCached(const std::string& path, MeshData& out, std::string& error) {
  std::string text;
  if (!ReadObjText(path, text, error)) return false;
  if (ReadMeshCache(path, text, out)) return true;
  if (!ParseObjMesh(path, text, out, error)) return false;
  WriteMeshCache(path, text, out);
  return true;
}

}  // namespace hd
