/*
 * Builds the stock shapes as indexed triangles around the origin and converts between shapes and
 * their names. BuildMesh picks a shape function, and these compose their meshes from a few helpers
 * that append vertices and triangles. The helpers need not mind the winding: FinishMesh turns each
 * triangle to agree with its vertex normals and then measures the bounding radius. So the normals
 * must be right, and FinishMesh must come after the last triangle.
 */
#include "platform/render/MeshData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace hd {
namespace {

constexpr float kPi = Mathf::PI;

uint32_t Add(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.vertices.push_back({p, n, uv});
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

void Tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Takes the corners in order around the edge and splits along a-c.
void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  Tri(m, a, b, c);
  Tri(m, a, c, d);
}

// One flat face: centre c, half-axes u and v, normal n.
void Face(MeshData& m, Vec3 c, Vec3 u, Vec3 v, Vec3 n) {
  const uint32_t a = Add(m, c - u - v, n, {0, 0});
  const uint32_t b = Add(m, c + u - v, n, {1, 0});
  const uint32_t d = Add(m, c + u + v, n, {1, 1});
  const uint32_t e = Add(m, c - u + v, n, {0, 1});
  Quad(m, a, b, d, e);
}

// A unit cube of 24 vertices: the faces share no corners, as each needs its own normal for hard
// edges.
MeshData Box() {
  MeshData m;
  const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  for (int i = 0; i < 3; ++i)
    for (float s : {1.0f, -1.0f}) {
      const Vec3 n = axes[i] * s;
      const Vec3 u = axes[(i + 1) % 3] * 0.5f;
      const Vec3 v = axes[(i + 2) % 3] * 0.5f;
      Face(m, n * 0.5f, u, v, n);
    }
  return m;
}

// A latitude-longitude sphere of radius r. With a stretch the upper half is
// raised and the lower half lowered by it, joined by a band: a capsule.
MeshData RoundShape(float r, float stretch, int rings, int segments) {
  struct Row {
    int ring;
    float offset;
  };
  std::vector<Row> rows;
  for (int i = 0; i <= rings; ++i) {
    // The equator row is entered twice, raised and lowered, and the quads between the two are the
    // straight band. With 10 rings, i = 5 is doubled and there are 12 rows. This needs an even
    // ring count.
    if (stretch > 0 && i * 2 == rings) {
      rows.push_back({i, stretch});
      rows.push_back({i, -stretch});
    } else {
      rows.push_back({i, stretch > 0 ? (i * 2 < rings ? stretch : -stretch) : 0.0f});
    }
  }
  MeshData m;
  const float height = 2 * (r + stretch);
  for (const Row& row : rows) {
    // Runs from 0 at the top pole to pi at the bottom one.
    const float phi = kPi * static_cast<float>(row.ring) / static_cast<float>(rings);
    const float y = std::cos(phi), ring = std::sin(phi);
    // One column more than there are segments: the last repeats the first position with u = 1, so
    // the texture does not run backwards over the closing quad.
    for (int j = 0; j <= segments; ++j) {
      const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      const Vec3 n{ring * std::cos(theta), y, ring * std::sin(theta)};
      const Vec3 p = n * r + Vec3{0, row.offset, 0};
      // The normal ignores the offset, so the band of a capsule is lit as a straight wall. v goes
      // from 0 at the bottom to 1 at the top: for r and stretch of 0.5 the height is 2, and y = 1
      // gives 0.5 + 0.5.
      Add(m, p, n, {static_cast<float>(j) / static_cast<float>(segments), 0.5f + p.y / height});
    }
  }
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (uint32_t i = 0; i + 1 < rows.size(); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      // Rows lie `stride` vertices apart, so a + stride is the point below a. At the poles one
      // triangle of each quad has next to no area.
      const uint32_t a = i * stride + j;
      Quad(m, a, a + 1, a + 1 + stride, a + stride);
    }
  return m;
}

// A disc at height y facing ny (+1 up, -1 down).
void Cap(MeshData& m, float r, float y, float ny, int segments) {
  const Vec3 n{0, ny, 0};
  // The disc has its own rim vertices, since its normal is vertical while that of a side is not.
  const uint32_t centre = Add(m, {0, y, 0}, n, {0.5f, 0.5f});
  const uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int j = 0; j <= segments; ++j) {
    const float t = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
    Add(m, {r * std::cos(t), y, r * std::sin(t)}, n, {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
  }
  for (int j = 0; j < segments; ++j) Tri(m, centre, first + j, first + j + 1);
}

MeshData Cylinder(int segments) {
  MeshData m;
  // Here h is half the height: the cylinder is 1 wide and 2 tall.
  const float r = 0.5f, h = 1.0f;
  for (int j = 0; j <= segments; ++j) {
    const float t = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
    const Vec3 n{std::cos(t), 0, std::sin(t)};
    const float u = static_cast<float>(j) / static_cast<float>(segments);
    Add(m, {n.x * r, -h, n.z * r}, n, {u, 0});
    Add(m, {n.x * r, h, n.z * r}, n, {u, 1});
  }
  for (int j = 0; j < segments; ++j) {
    // Bottom and top vertices alternate, so pair j starts at 2 * j, and a + 2 is the next one
    // along the bottom.
    const uint32_t a = static_cast<uint32_t>(j) * 2;
    Quad(m, a, a + 2, a + 3, a + 1);
  }
  Cap(m, r, h, 1, segments);
  Cap(m, r, -h, -1, segments);
  return m;
}

MeshData Cone(int segments) {
  MeshData m;
  // Unlike in Cylinder, h is the full height, from -0.5 to 0.5.
  const float r = 0.5f, h = 1.0f;
  // The side's normal leans up by the slope r / h.
  for (int j = 0; j < segments; ++j) {
    const float t0 = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
    const float t1 = 2 * kPi * static_cast<float>(j + 1) / static_cast<float>(segments);
    const float tm = (t0 + t1) * 0.5f;
    // At t = 0 this is (1, 0.5, 0) before scaling, at right angles to the slope (-0.5, 1, 0) from
    // rim to apex.
    auto normal = [&](float t) { return Vec3{std::cos(t) * h, r, std::sin(t) * h}.Normalized(); };
    const uint32_t a = Add(m, {r * std::cos(t0), -0.5f, r * std::sin(t0)}, normal(t0), {0, 0});
    const uint32_t b = Add(m, {r * std::cos(t1), -0.5f, r * std::sin(t1)}, normal(t1), {1, 0});
    // Each segment gets its own apex with the normal of its middle angle; a single shared apex
    // could lean only one way.
    const uint32_t apex = Add(m, {0, 0.5f, 0}, normal(tm), {0.5f, 1});
    Tri(m, a, b, apex);
  }
  Cap(m, r, -0.5f, -1, segments);
  return m;
}

MeshData Plane() {
  MeshData m;
  // 10 x 10 units in the XZ plane.
  Face(m, {}, Vec3{5, 0, 0}, Vec3{0, 0, 5}, Vec3::Up());
  return m;
}

MeshData QuadShape() {
  MeshData m;
  Face(m, {}, Vec3{0.5f, 0, 0}, Vec3{0, 0.5f, 0}, Vec3::Back());
  return m;
}

}  // namespace

// Every index must point at an existing vertex, as none is checked here.
void FinishMesh(MeshData& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& c = m.vertices[m.indices[i + 2]];
    // The cross product points to the side the triangle faces by its order. For (0,0,0), (1,0,0),
    // (0,1,0) it is +Z; if the normals say -Z the dot product is negative, and swapping two
    // corners reverses it. Triangles without area give 0 and stay as they are.
    const Vec3 face = Vec3::Cross(b.position - a.position, c.position - a.position);
    if (Vec3::Dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
  float r = 0;
  // Measured from the mesh origin, not from the middle of its vertices, so a sphere of this radius
  // must be centred on the origin. An empty mesh gets 0.
  for (const MeshVertex& v : m.vertices) r = std::max(r, v.position.Length());
  m.boundingRadius = r;
}

MeshData BuildMesh(MeshShape shape) {
  MeshData m;
  switch (shape) {
    case MeshShape::Box: m = Box(); break;
    case MeshShape::Sphere: m = RoundShape(0.5f, 0, 10, 16); break;
    case MeshShape::Cylinder: m = Cylinder(16); break;
    case MeshShape::Capsule: m = RoundShape(0.5f, 0.5f, 10, 16); break;
    case MeshShape::Cone: m = Cone(16); break;
    case MeshShape::Plane: m = Plane(); break;
    case MeshShape::Quad: m = QuadShape(); break;
    // The low variants keep the dimensions of the full shapes and differ only in rings and
    // segments.
    case MeshShape::SphereLow: m = RoundShape(0.5f, 0, 6, 10); break;
    case MeshShape::CylinderLow: m = Cylinder(8); break;
    case MeshShape::CapsuleLow: m = RoundShape(0.5f, 0.5f, 6, 10); break;
    case MeshShape::ConeLow: m = Cone(8); break;
    // Count is no shape and yields an empty mesh.
    case MeshShape::Count: break;
  }
  FinishMesh(m);
  return m;
}

// ParseMeshShape compares against these names, so a new shape needs a case here to be found by
// name.
const char* MeshShapeName(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box: return "Box";
    case MeshShape::Sphere: return "Sphere";
    case MeshShape::Cylinder: return "Cylinder";
    case MeshShape::Capsule: return "Capsule";
    case MeshShape::Cone: return "Cone";
    case MeshShape::Plane: return "Plane";
    case MeshShape::Quad: return "Quad";
    case MeshShape::SphereLow: return "SphereLow";
    case MeshShape::CylinderLow: return "CylinderLow";
    case MeshShape::CapsuleLow: return "CapsuleLow";
    case MeshShape::ConeLow: return "ConeLow";
    case MeshShape::Count: break;
  }
  return "";
}

// Ignores case and also takes "cube" for the box. An unknown name returns false and leaves `out`
// untouched.
bool ParseMeshShape(std::string_view name, MeshShape& out) {
  std::string lower(name);
  // The unsigned parameter matters: std::tolower is undefined for negative char values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "cube") lower = "box";
  for (int i = 0; i < static_cast<int>(MeshShape::Count); ++i) {
    std::string n = MeshShapeName(static_cast<MeshShape>(i));
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == lower) {
      out = static_cast<MeshShape>(i);
      return true;
    }
  }
  return false;
}

}  // namespace hd
