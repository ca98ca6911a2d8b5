// The exact shape of a collider as built (scale applied) and the exact tests
// the queries use on it: Bullet's broadphase finds the candidates, these
// decide. Points and rays are in the shape's own space.
#pragma once
#include "core/Physics.h"
#include "core/Quat.h"
#include "core/Vec3.h"

namespace hd {

struct ShapeGeometry {
  ColliderShape kind = ColliderShape::Box;
  Vec3 halfExtents;       // box
  float radius = 0;       // sphere, capsule
  float halfSegment = 0;  // capsule: half the distance between the cap centres (0 for a sphere)
  int axis = 1;           // capsule: 0, 1 or 2
};

// Smallest size a shape is built with: degenerate shapes upset the solver.
inline constexpr float kMinShapeSize = 1e-4f;

// Signed distance from a point to the surface (negative inside).
float SignedDistance(const ShapeGeometry& g, const Vec3& localPoint);

// The same for a world point, the shape being at `position` turned by `rotation`.
inline float SignedDistance(const ShapeGeometry& g, const Vec3& position, const Quat& rotation, const Vec3& p) {
  return SignedDistance(g, rotation.Inverse() * (p - position));
}

struct ShapeCastHit {
  float distance = 0;  // along the ray
  Vec3 point;          // on the shape's surface
  Vec3 normal;         // out of the shape there
};

// A shape placed in the world.
struct PlacedShape {
  const ShapeGeometry* geometry;
  Vec3 position;
  Quat rotation;
};

// Whether two shapes touch or overlap (trigger volumes ask this every step).
bool ShapesTouch(const PlacedShape& a, const PlacedShape& b);

// A ray from `origin` along unit `direction`, or a sphere of `inflate` swept
// along it, against the shape: the first contact within `reach`. A cast
// starting inside (or touching) the shape finds nothing.
bool CastShape(const ShapeGeometry& g, float inflate, const Vec3& origin, const Vec3& direction, float reach,
               ShapeCastHit& hit);

}  // namespace hd
