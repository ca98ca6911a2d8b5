// The shipped content's art: every picture and mesh file a scene or template
// names is there (in content/, or among the pictures the build makes), and
// the models tools/make_meshes.py writes load cleanly and are up to date.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/render/ObjMesh.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sprite names become "sprites/<name>.png", as the UI renderer reads them.
std::string SpriteFile(const std::string& name) {
  return name.find('.') != std::string::npos ? name : "sprites/" + name + ".png";
}

TEST(ContentArt, EveryPictureAndMeshTheContentNamesExists) {
  // String values of sprite fields ("sprite", "muteSprite", "muteIMG", ...),
  // material textures and mesh files.
  const std::regex sprite("\"\\w*(?:sprite|Sprite|IMG)\"\\s*:\\s*\"([^\"]+)\"");
  const std::regex file("\"(?:texture|meshFile)\"\\s*:\\s*\"([^\"]+)\"");
  std::set<std::string> named;
  for (const auto& entry : fs::recursive_directory_iterator(HD_CONTENT_DIR)) {
    if (entry.path().extension() != ".json") continue;
    const std::string text = ReadAll(entry.path());
    for (std::sregex_iterator m(text.begin(), text.end(), sprite), end; m != end; ++m)
      if (!(*m)[1].str().empty()) named.insert(SpriteFile((*m)[1]));
    for (std::sregex_iterator m(text.begin(), text.end(), file), end; m != end; ++m) named.insert((*m)[1]);
  }
  ASSERT_GT(named.size(), 20u);
  for (const std::string& path : named)
    EXPECT_TRUE(fs::exists(fs::path(HD_CONTENT_DIR) / path) || fs::exists(fs::path(HD_GENERATED_DIR) / path))
        << path << " is named by the content but is neither in content/ nor made by the build";
}

TEST(ContentArt, GeneratedMeshesLoadAndMatchTheirScript) {
  const fs::path meshes = fs::path(HD_CONTENT_DIR) / "meshes";
  size_t count = 0;
  for (const auto& entry : fs::directory_iterator(meshes)) {
    if (entry.path().extension() != ".obj") continue;
    ++count;
    MeshData m;
    std::string error;
    ASSERT_TRUE(LoadObjMesh(entry.path().string(), m, error)) << error;
    EXPECT_GT(m.boundingRadius, 0.05f) << entry.path();
    // Flat shaded and closed: each triangle faces along its normal.
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const MeshVertex& a = m.vertices[m.indices[i]];
      const Vec3 face = Vec3::Cross(m.vertices[m.indices[i + 1]].position - a.position,
                                    m.vertices[m.indices[i + 2]].position - a.position);
      ASSERT_GE(Vec3::Dot(face, a.normal), 0) << entry.path() << " triangle " << i / 3;
    }
  }
  EXPECT_GE(count, 40u);

  // The committed files are the script's output: run it again and compare.
  const fs::path fresh = fs::path(::testing::TempDir()) / "fresh-meshes";
  fs::remove_all(fresh);
  const std::string command =
      "python3 \"" + std::string(HD_CONTENT_DIR) + "/../tools/make_meshes.py\" \"" + fresh.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const auto& entry : fs::directory_iterator(fresh)) {
    const fs::path committed = meshes / entry.path().filename();
    ASSERT_TRUE(fs::exists(committed)) << committed << " is made by the script but not committed";
    EXPECT_EQ(ReadAll(entry.path()), ReadAll(committed))
        << committed << " differs from the script's output: run python3 tools/make_meshes.py";
  }
  fs::remove_all(fresh);
}

}  // namespace
}  // namespace hd::test
