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

TEST(ObjMesh, BadFilesFailWithTheReason) {
  const struct {
    const char* name;
    const char* text;
    const char* says;
  } cases[] = {{"empty.obj", "v 0 0 0\n", "no faces"},
               {"badindex.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 7\n", ":4: face names a vertex that does not exist"}};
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
