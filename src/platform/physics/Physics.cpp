// The static query API gameplay calls; it reaches the service of the current world.
#include "core/Physics.h"

#include <cmath>

#include "platform/physics/PhysicsSystem.h"

namespace hd {
namespace {

// Null when there is no current world or physics isn't installed in it; the queries then report
// that nothing was hit.
PhysicsSystem* Current() {
  World* w = World::Current();
  return w ? w->Get<PhysicsSystem>() : nullptr;
}

// An explicit choice in the call wins over the global setting.
bool HitsTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers
                                                 : q == QueryTriggerInteraction::Collide;
}

// The reach actually cast: anything beyond the cap becomes the cap; NaN casts nothing.
float Reach(float maxDistance) {
  // NaN needs its own test, because the comparison below is false for it and would return the full
  // cap. Infinity takes that path on purpose.
  if (std::isnan(maxDistance)) return 0;
  return maxDistance < Physics::kMaxQueryDistance ? maxDistance : Physics::kMaxQueryDistance;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Cleared before any check, so a miss never leaves the caller with an older hit.
  hit = {};
  PhysicsSystem* p = Current();
  const Vec3 dir = direction.Normalized();
  const float reach = Reach(maxDistance);
  // A zero or negative reach, a zero direction or a non-finite origin counts as a miss and doesn't
  // get to the broadphase.
  if (!p || !(reach > 0) || dir == Vec3::Zero() || !Finite(origin)) return false;
  return p->Raycast(origin, dir, reach, layerMask, HitsTriggers(triggers), hit);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggerInteraction triggers) {
  hit = {};
  PhysicsSystem* p = Current();
  const Vec3 dir = direction.Normalized();
  const float reach = Reach(maxDistance);
  // A negative radius passes here, and PhysicsSystem::SphereCast treats it as 0, which makes the
  // cast a ray.
  if (!p || !(reach > 0) || dir == Vec3::Zero() || !Finite(origin) || !std::isfinite(radius)) return false;
  return p->SphereCast(origin, radius, dir, reach, layerMask, HitsTriggers(triggers), hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  OverlapSphere(center, radius, out, layerMask, triggers);
  return out;
}

size_t Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                              QueryTriggerInteraction triggers) {
  results.clear();
  PhysicsSystem* p = Current();
  // Unlike in SphereCast, a negative radius finds nothing. The negated comparison also catches
  // NaN, and radius 0 stays valid as a test of a single point.
  if (!p || !(radius >= 0) || !std::isfinite(radius) || !Finite(center)) return 0;
  return p->OverlapSphere(center, radius, layerMask, HitsTriggers(triggers), results);
}

}  // namespace hd
