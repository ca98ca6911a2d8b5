// Files named by scene data: mesh files (MeshKind::File) are Wavefront OBJ,
// fanned into triangles that face along their normals, faults named with the
// line; and no name leads outside the content folder.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/ContentPath.h"
#include "platform/render/ObjMesh.h"

namespace hd::test {
namespace {

std::string Write(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(ObjMesh, PolygonsBecomeOutwardTrianglesWithOrWithoutNormals) {
  // A unit square facing up, written clockwise from above (the "wrong" way
  // for our winding), plus a triangle given with negative indices and no normals.
  const std::string path = Write("quad.obj",
                                 "# test\n"
                                 "v -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\n"
                                 "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                 "vn 0 1 0\n"
                                 "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
                                 "v 0 2 0\nv 1 2 0\nv 0 3 0\n"
                                 "f -3 -2 -1\n");
  MeshData m;
  std::string error;
  ASSERT_TRUE(LoadObjMesh(path, m, error)) << error;
  ASSERT_EQ(m.indices.size(), 9u);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices[m.indices[i]];
    const Vec3 face = Vec3::Cross(m.vertices[m.indices[i + 1]].position - a.position,
                                  m.vertices[m.indices[i + 2]].position - a.position);
    EXPECT_GT(Vec3::Dot(face, a.normal), 0) << "triangle " << i / 3;
  }
  EXPECT_EQ(m.vertices[0].uv, (Vec2{0, 0}));
  EXPECT_EQ(m.vertices[2].uv, (Vec2{1, 1}));
  EXPECT_FLOAT_EQ(m.boundingRadius, 3);
}

TEST(ObjMesh, NumbersAndCornersReadInTheirEveryForm) {
  // Each text ends with the face "f 1 2 3"; the first vertex is what is read.
  const struct {
    const char* text;
    Vec3 first;
    Vec2 uv;
  } cases[] = {
      {"v +1.5 -.25 5.\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {1.5f, -0.25f, 5}, {}},
      {"v 1e-3 2E+1 -0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {0.001f, 20, 0}, {}},
      {"v 1e-50 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {0, 0, 0}, {}},  // too small for a float: zero
      {"v\t3\t4 # a comment\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", {3, 4, 0}, {}},  // missing parts are 0
      {"v 7 0 0 1.0\nv 1 0 0\nv 0 1 0\nvt 0.5\nf 1/1 2/1 3/1\n", {7, 0, 0}, {0.5f, 0}},  // w and a one-part uv
      // "1/" ends at its word: the next corner is not read as its uv.
      {"v 9 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nvt 1 1\nf 1/ 2 3\n", {9, 0, 0}, {}},
      {"v 9 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nf 1//1 2/1/ 3\n", {9, 0, 0}, {}},
      {"v 9 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25 0.75\nf 1/-1 +2 3x\n", {9, 0, 0}, {0.25f, 0.75f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    MeshData m;
    std::string error;
    ASSERT_TRUE(ParseObjMesh("case.obj", c.text, m, error)) << error;
    ASSERT_EQ(m.vertices.size(), 3u);
    EXPECT_EQ(m.vertices[0].position, c.first);
    EXPECT_EQ(m.vertices[0].uv, c.uv);
  }
}

TEST(ObjMesh, BadFilesFailWithTheReason) {
  const struct {
    const char* name;
    const char* text;
    const char* says;
  } cases[] = {{"empty.obj", "v 0 0 0\n", "no faces"},
               {"badindex.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 7\n", ":4: face names a vertex that does not exist"},
               {"comma.obj", "v 0 0 0\nv 1,5 0 0\n", ":2: expected a number, found \"1,5\""},
               {"nan.obj", "vn nan 0 1\n", ":1: expected a number, found \"nan\""},
               {"signs.obj", "vt +-1 0\n", ":1: expected a number, found \"+-1\""},
               {"glued.obj", "v 1-2 0 0\n", ":1: expected a number, found \"1-2\""},
               {"huge.obj", "\n\nv 1e39 0 0\n", ":3: expected a number within a float's range, found \"1e39\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData m;
    std::string error;
    EXPECT_FALSE(LoadObjMesh(Write(c.name, c.text), m, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  MeshData m;
  std::string error;
  EXPECT_FALSE(LoadObjMesh(::testing::TempDir() + "missing.obj", m, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(ContentPath, SceneDataNeverReachesOutsideTheContentFolder) {
  const struct {
    const char* path;
    bool ok;
  } cases[] = {{"meshes/rock.obj", true}, {"sprites/ui/gem.png", true}, {"a..b/c.png", true},
               {"../secret.png", false},  {"meshes/../../x.obj", false}, {"/etc/passwd", false},
               {"..", false},             {"", false},                   {"meshes\\..\\..\\x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string out;
    EXPECT_EQ(ResolveContentPath("/game/content", c.path, out), c.ok);
    if (c.ok) {
      EXPECT_EQ(out, std::string("/game/content/") + c.path);
    }
  }
}

}  // namespace
}  // namespace hd::test
