// Mesh files kept parsed on disk: a mesh comes back exactly as the text
// gave it, and never for other text, another path or a damaged file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "CacheFolder.h"
#include "platform/render/MeshCache.h"
#include "platform/render/ObjMesh.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

struct MeshCacheFolder : CacheFolder {
  MeshCacheFolder() : CacheFolder("HD_RENDER_CACHE", "hd_mesh_cache") {}
};

bool SameMesh(const MeshData& a, const MeshData& b) {
  // The sizes are compared first, so memcmp never reads past the end of b's vertices. The
  // comparison is bytewise, so 0 and -0 would count as different.
  return a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
         std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(MeshVertex)) == 0 &&
         a.boundingRadius == b.boundingRadius;
}

void Flip(const std::string& file, std::streamoff at) {
  std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
  io.seekg(at);
  // Reading moves the file position on by one, so it must be set back to the same byte before
  // writing. A file stream also needs a seek between a read and a write.
  const char c = static_cast<char>(io.get());
  io.seekp(at);
  // Exclusive-or with one bit changes the byte whatever it held; writing a fixed value could leave
  // it as it was.
  io.put(static_cast<char>(c ^ 0x10));
}

const char* const kQuad =
    "v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 1 0\n"
    "f 1/1/1 2/2/1 3/3/1 4/4/1\n";

TEST(MeshCache, GivesBackTheParsedMeshOnlyForTheSameTextAndAnUndamagedFile) {
  MeshData parsed;
  std::string error;
  ASSERT_TRUE(ParseObjMesh("quad.obj", kQuad, parsed, error)) << error;
  // The added vertex belongs to no face: the text differs although its faces are the same.
  const std::string other = std::string(kQuad) + "v 0 5 0\n";
  const struct {
    const char* name;
    std::string path;
    std::string text;
    // A plain function pointer, so the lambdas below can capture nothing; null leaves the file as
    // written.
    void (*spoil)(const std::string& file);
    bool hit;
  } cases[] = {
      {"as written", "a/quad.obj", kQuad, nullptr, true},
      {"other text", "a/quad.obj", other, nullptr, false},
      {"another path", "b/quad.obj", kQuad, nullptr, false},
      {"a vertex damaged", "a/quad.obj", kQuad, [](const std::string& f) { Flip(f, 120); }, false},
      {"an index damaged", "a/quad.obj", kQuad,
       [](const std::string& f) { Flip(f, static_cast<std::streamoff>(fs::file_size(f)) - 12); }, false},
      {"cut short", "a/quad.obj", kQuad, [](const std::string& f) { fs::resize_file(f, fs::file_size(f) - 3); },
       false},
      {"empty", "a/quad.obj", kQuad, [](const std::string& f) { fs::resize_file(f, 0); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshCacheFolder folder;
    // Every case stores the same entry; only the damage or the path and text asked for afterwards
    // differ.
    WriteMeshCache("a/quad.obj", kQuad, parsed);
    if (c.spoil) c.spoil(MeshCacheFile("a/quad.obj"));
    MeshData read;
    ASSERT_EQ(ReadMeshCache(c.path, c.text, read), c.hit);
    if (c.hit) {
      EXPECT_TRUE(SameMesh(read, parsed));
    }
  }
}

TEST(MeshCache, AFileChangedOnDiskIsReadAgainAndABadOneStillSaysWhere) {
  MeshCacheFolder folder;
  const std::string path = ::testing::TempDir() + "cached_mesh.obj";
  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before the next load.
  auto write = [&](const std::string& text) { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; };
  write(kQuad);
  MeshData first, again, changed, direct;
  std::string error;
  ASSERT_TRUE(LoadObjMeshCached(path, first, error)) << error;
  ASSERT_TRUE(fs::exists(MeshCacheFile(path)));
  ASSERT_TRUE(LoadObjMeshCached(path, again, error)) << error;
  EXPECT_TRUE(SameMesh(again, first));

  // Negative indices count back from the newest vertex: with seven vertices, -3 -2 -1 are 5, 6 and
  // 7.
  write(std::string(kQuad) + "v 0 2 0\nv 1 2 0\nv 0 3 0\nf -3 -2 -1\n");
  ASSERT_TRUE(LoadObjMeshCached(path, changed, error)) << error;
  ASSERT_TRUE(LoadObjMesh(path, direct, error)) << error;
  EXPECT_TRUE(SameMesh(changed, direct));
  // The quad fans into two triangles, six indices, and the added triangle brings three more.
  EXPECT_EQ(changed.indices.size(), 9u);

  write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 7\n");
  EXPECT_FALSE(LoadObjMeshCached(path, changed, error));
  EXPECT_NE(error.find(path + ":4: face names a vertex that does not exist"), std::string::npos) << error;
  // A failed ASSERT returns before this and leaves the file behind, which the next run's first
  // write truncates.
  fs::remove(path);
}

}  // namespace
}  // namespace hd::test
