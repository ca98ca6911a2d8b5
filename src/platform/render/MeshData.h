#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Vec2.h"
#include "core/Vec3.h"

namespace hd {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// A triangle list on the CPU. Front faces wind so that
// Cross(b - a, c - a) points out of the surface (glFrontFace(GL_CW) in our
// left-handed view).
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  float boundingRadius = 0;  // about the mesh origin
};

// The built-in shapes, all centred on their origin:
//   Box: 1 x 1 x 1.  Sphere: diameter 1.  Cylinder and Capsule: diameter 1,
//   height 2 along Y.  Cone: base diameter 1 at y = -0.5, apex at y = 0.5.
//   Plane: 10 x 10 in XZ facing up.  Quad: 1 x 1 in XY facing -Z (toward a
//   camera that looks along +Z).
// The *Low shapes are coarser copies of the round ones, for renderers far
// enough away that the difference does not show.
enum class MeshShape {
  Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad,
  SphereLow, CylinderLow, CapsuleLow, ConeLow,
  Count
};

MeshData BuildMesh(MeshShape shape);
// Turns every triangle to face along its vertex normals and sets the
// bounding radius: generated and loaded meshes get their winding from this
// one rule.
void FinishMesh(MeshData& mesh);
// Accepts the shape names in any case, plus "Cube" for Box. False when unknown.
bool ParseMeshShape(std::string_view name, MeshShape& out);
const char* MeshShapeName(MeshShape shape);

}  // namespace hd
