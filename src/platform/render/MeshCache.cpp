#include "platform/render/MeshCache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/render/ObjMesh.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'H', 'D', 'M', 'E', 'S', 'H', '0', '1'};
// Changed whenever the reader or FinishMesh would make another mesh from the same text.
constexpr uint32_t kReaderVersion = 1;
// The meshes of a level are at most a few MB: a file far larger is no cache of ours.
constexpr uintmax_t kMostBytes = 256u << 20;

fs::path Folder() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  if (const char* d = std::getenv("HD_MESH_CACHE"); d && *d) return d;
  if (const char* d = std::getenv("XDG_CACHE_HOME"); d && *d) return fs::path(d) / "hoverdig";
  if (const char* d = std::getenv("HOME"); d && *d) return fs::path(d) / ".cache" / "hoverdig";
  return {};
#endif
}

// Eight bytes a step in four lanes, fed in pieces of any size: each step is
// one-to-one in its lane and in the word, so byte strings that differ in one
// word (or in length) never hash alike, and the lanes keep the multiplier
// busy (a few MB a start).
class Hasher {
 public:
  void Add(const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    size_ += n;
    if (held_ > 0) {
      const size_t take = std::min(n, sizeof(buffer_) - held_);
      std::memcpy(buffer_ + held_, p, take);
      held_ += take;
      p += take;
      n -= take;
      if (held_ < sizeof(buffer_)) return;
      Block(buffer_);
      held_ = 0;
    }
    for (; n >= sizeof(buffer_); p += sizeof(buffer_), n -= sizeof(buffer_)) Block(p);
    std::memcpy(buffer_, p, n);
    held_ = n;
  }
  uint64_t Finish() const {
    uint64_t lane[4] = {lane_[0], lane_[1], lane_[2], lane_[3]};
    for (size_t i = 0; i < held_; i += 8) {
      uint64_t w = 0;
      std::memcpy(&w, buffer_ + i, std::min<size_t>(8, held_ - i));
      Mix(lane[0], w);
    }
    uint64_t h = lane[0] ^ size_;
    for (int k = 1; k < 4; ++k) Mix(h, lane[k]);
    Mix(h, size_);
    Mix(h, h >> 32);
    return h;
  }

 private:
  static void Mix(uint64_t& h, uint64_t w) {
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
  }
  void Block(const char* p) {
    uint64_t w[4];
    std::memcpy(w, p, sizeof w);
    for (int k = 0; k < 4; ++k) Mix(lane_[k], w[k]);
  }

  uint64_t lane_[4] = {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0x27d4eb2f165667c5ull};
  char buffer_[32] = {};
  size_t held_ = 0;
  uint64_t size_ = 0;
};

uint64_t Hash(const void* data, size_t n) {
  Hasher h;
  h.Add(data, n);
  return h.Finish();
}

fs::path FileFor(const std::string& path) {
  const fs::path folder = Folder();
  if (folder.empty()) return {};
  char name[40];
  std::snprintf(name, sizeof(name), "mesh-%016llx.bin",
                static_cast<unsigned long long>(Hash(path.data(), path.size())));
  return folder / name;
}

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

Header HeaderFor(const std::string& path, std::string_view source) {
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof(kMagic));
  h.version = kReaderVersion;
  h.vertexBytes = sizeof(MeshVertex);
  h.sourceSize = source.size();
  h.sourceHash = Hash(source.data(), source.size());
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
  if (ec || size < sizeof(Header) + sizeof(uint64_t) || size > kMostBytes) return false;
  const std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
  if (!f) return false;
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
  if (size - sizeof(Header) - sizeof(uint64_t) < path.size() || h.vertices > room / sizeof(MeshVertex) ||
      h.indices != (room - h.vertices * sizeof(MeshVertex)) / sizeof(uint32_t) ||
      room != h.vertices * sizeof(MeshVertex) + h.indices * sizeof(uint32_t))
    return false;
  std::string named(path.size(), '\0');
  if (!read(named.data(), named.size()) || named != path) return false;
  MeshData m;
  m.vertices.resize(static_cast<size_t>(h.vertices));
  m.indices.resize(static_cast<size_t>(h.indices));
  uint64_t sum = 0;
  if (!read(m.vertices.data(), m.vertices.size() * sizeof(MeshVertex)) ||
      !read(m.indices.data(), m.indices.size() * sizeof(uint32_t)) || !read(&sum, sizeof(sum)))
    return false;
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
  const uint64_t sum = MeshCacheChecksum(data);
  data.append(reinterpret_cast<const char*>(&sum), sizeof(sum));
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Written aside and renamed: a reader (another process starting) never meets half a file.
  const fs::path temp = file.string() + "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    if (!o) return;
    o.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!o.flush()) {
      o.close();
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
}

std::string MeshCacheFile(const std::string& path) { return FileFor(path).string(); }

uint64_t MeshCacheChecksum(std::string_view body) { return Hash(body.data(), body.size()); }

bool LoadObjMeshCached(const std::string& path, MeshData& out, std::string& error) {
  std::string text;
  if (!ReadObjText(path, text, error)) return false;
  if (ReadMeshCache(path, text, out)) return true;
  if (!ParseObjMesh(path, text, out, error)) return false;
  WriteMeshCache(path, text, out);
  return true;
}

}  // namespace hd
