/*
 * Turns a collider of any of three shapes into an axis-aligned world box, and such a box into a
 * rectangle on the ground. The shape is first reduced to half sizes along the object's own axes
 * with scale applied, then those are turned with the object and measured along the world's axes.
 */
#include "bot/ColliderBounds.h"

#include <algorithm>
#include <cmath>

#include "core/Physics.h"
#include "core/SceneObject.h"

namespace hd {

Bounds WorldBounds(const Collider& collider) {
  const SceneObject* o = collider.object();
  const Vec3 scale = o->lossyScale();
  // A mirrored object has negative scale; sizes need its magnitude.
  const Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  Vec3 half;
  switch (collider.shape()) {
    case ColliderShape::Box: {
      const Vec3 size = static_cast<const BoxCollider&>(collider).size;
      half = Vec3{std::fabs(size.x) * s.x, std::fabs(size.y) * s.y, std::fabs(size.z) * s.z} * 0.5f;
      break;
    }
    case ColliderShape::Sphere: {
      const float r = std::fabs(static_cast<const SphereCollider&>(collider).radius) * std::max({s.x, s.y, s.z});
      half = {r, r, r};
      break;
    }
    case ColliderShape::Capsule: {
      const auto& c = static_cast<const CapsuleCollider&>(collider);
      // Any direction other than 0 or 2 counts as y.
      const int axis = c.direction == 0 || c.direction == 2 ? c.direction : 1;
      const float axisScale = axis == 0 ? s.x : (axis == 2 ? s.z : s.y);
      const float otherScale = axis == 0 ? std::max(s.y, s.z) : (axis == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z));
      const float r = std::fabs(c.radius) * otherScale;
      // A capsule is never shorter than its ball: radius 0.5 with height 0.6 gives 0.5, not 0.3.
      const float along = std::max(r, std::fabs(c.height) * 0.5f * axisScale);
      half = {r, r, r};
      (axis == 0 ? half.x : (axis == 2 ? half.z : half.y)) = along;
      break;
    }
  }
  // A turned box fits in the box of its turned half axes.
  const Quat q = o->rotation();
  // Half sizes (1, 1, 2) turned 90 degrees about y become (2, 1, 1).
  const Vec3 ax = q * Vec3{half.x, 0, 0}, ay = q * Vec3{0, half.y, 0}, az = q * Vec3{0, 0, half.z};
  const Vec3 extents{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                     std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  return {o->TransformPoint(collider.center), extents};
}

GroundRect Footprint(const Bounds& bounds) {
  const Vec3 lo = bounds.min(), hi = bounds.max();
  return {{lo.x, lo.z}, {hi.x, hi.z}};
}

}  // namespace hd
