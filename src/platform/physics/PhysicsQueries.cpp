// Ray casts, sphere casts and overlap tests. Bullet's broadphase finds the
// colliders whose bounds the query crosses; the exact shape tests of
// ShapeGeometry decide, per collider (a body's compound holds several), so
// results do not carry the tolerances of Bullet's iterative casts.
#include <algorithm>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"

namespace hd {
namespace {

// The closest cast hit among the candidates the broadphase hands over.
struct CastCallback final : btBroadphaseRayCallback {
  const PhysicsSystem& physics;
  uint32_t layerMask;
  bool triggers;
  // Widens each shape in the exact test, so that casting a sphere becomes casting its centre as a
  // ray.
  float inflate;  // 0 for a ray, the radius for a sphere cast
  // The direction has unit length, which makes the distances along it world distances.
  Vec3 origin, direction;
  float reach;
  // Slot of the closest hit so far, -1 for none; bestHit counts only once this is set.
  int32_t best = -1;
  ShapeCastHit bestHit;  // in world space

  CastCallback(const PhysicsSystem& p, uint32_t mask, bool withTriggers, float grow, const Vec3& o, const Vec3& d,
               float r)
      : physics(p), layerMask(mask), triggers(withTriggers), inflate(grow), origin(o), direction(d),
        reach(r) {
    for (int i = 0; i < 3; ++i) {
      // Bullet's box test multiplies by the inverse direction, and a large number stands in where
      // the division would be by zero. Straight down, (0, -1, 0), gives (large, -1, large), with
      // only the Y sign set.
      m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1.0f / d[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // Bounds the tree walk to the reach; boxes that start farther away are not handed over.
    m_lambda_max = r;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    physics.ForEachColliderOf(o, [this](int32_t slot) { Consider(slot); });
    return true;
  }

  void Consider(int32_t slot) {
    if (!physics.Wanted(slot, layerMask, triggers)) return;
    Vec3 pos;
    Quat rot;
    physics.ShapeWorldPose(slot, pos, rot);
    // The ray is moved into the shape's own frame. That takes only a rotation and a shift, the
    // scale being part of the geometry already, so distances stay the same.
    const Quat inv = rot.Inverse();
    ShapeCastHit h;
    // After a first hit, only shapes at that distance or nearer matter.
    const float limit = best < 0 ? reach : bestHit.distance;
    if (!CastShape(physics.colliderSlot(slot).geometry, inflate, inv * (origin - pos), inv * direction, limit, h))
      return;
    // Equal distances: the earlier switched-on collider, whatever order the tree gives.
    if (best >= 0 && h.distance == bestHit.distance &&
        physics.colliderSlot(slot).regId > physics.colliderSlot(best).regId)
      return;
    best = slot;
    // The point goes back to world space with rotation and shift, the normal with rotation only.
    bestHit = {h.distance, rot * h.point + pos, rot * h.normal};
  }
};

// Only collects the objects whose bounds are crossed; OverlapSphere tests them once the tree walk
// is over.
struct BoundsCallback final : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>& found;
  explicit BoundsCallback(std::vector<const btCollisionObject*>& f) : found(f) {}
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

}  // namespace

// Decides whether a query may see a slot: a trigger only if asked for, and only a live collider on
// an object whose layer is in the mask. Negative slots are refused.
bool PhysicsSystem::Wanted(int32_t slot, uint32_t layerMask, bool triggers) const {
  if (slot < 0) return false;
  if (colliders_[static_cast<size_t>(slot)].isTrigger && !triggers) return false;
  const Collider* c = ColliderOf(slot);
  return c && c->object() && (c->object()->layerBit() & layerMask);
}

void PhysicsSystem::ShapeWorldPose(int32_t slot, Vec3& position, Quat& rotation) const {
  const ColliderSlot& s = colliders_[static_cast<size_t>(slot)];
  btTransform t = s.local;
  // A compound child's local transform is relative to its body, so the body's current Bullet
  // transform goes in front. For all others, local already is the world transform.
  if (s.child >= 0) t = bodies_[static_cast<size_t>(s.body)].body->getWorldTransform() * s.local;
  position = FromBt(t.getOrigin());
  rotation = FromBt(t.getRotation());
}

// Shared by Raycast and SphereCast. It expects a unit direction and a positive reach, as the
// checks in Physics make sure, and leaves hit untouched on a miss.
bool PhysicsSystem::Cast(const Vec3& origin, float inflate, const Vec3& direction, float reach, uint32_t layerMask,
                         bool triggers, RaycastHit& hit) const {
  CastCallback cb(*this, layerMask, triggers, inflate, origin, direction, reach);
  const btVector3 grow(inflate, inflate, inflate);
  // The two corners thicken the ray by the radius, so the broadphase also yields shapes that the
  // sphere touches only with its side.
  broadphase_->rayTest(ToBt(origin), ToBt(origin + direction * reach), cb, -grow, grow);
  if (cb.best < 0) return false;
  hit.collider = ColliderOf(cb.best);
  hit.distance = cb.bestHit.distance;
  hit.point = cb.bestHit.point;
  hit.normal = cb.bestHit.normal.Normalized();
  return true;
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float reach, uint32_t layerMask,
                            bool triggers, RaycastHit& hit) {
  return Cast(origin, 0, direction, reach, layerMask, triggers, hit);
}

bool PhysicsSystem::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float reach,
                               uint32_t layerMask, bool triggers, RaycastHit& hit) {
  return Cast(origin, Mathf::Max(radius, 0), direction, reach, layerMask, triggers, hit);
}

size_t PhysicsSystem::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, bool triggers,
                                    std::vector<Collider*>& results) {
  results.clear();
  // These lists are members and are reused to save allocations, so two overlap queries on one
  // service must not run at the same time.
  overlapObjects_.clear();
  overlapFound_.clear();
  const float r = Mathf::Max(radius, 0);
  BoundsCallback cb(overlapObjects_);
  // The box around the sphere also takes in its corners: with radius 1, a point at (0.9, 0.9, 0)
  // from the centre is in the box but about 1.27 away. The distance test below sorts such cases
  // out.
  broadphase_->aabbTest(ToBt(center - Vec3::One() * r), ToBt(center + Vec3::One() * r), cb);
  for (const btCollisionObject* o : overlapObjects_) {
    ForEachColliderOf(*o, [&](int32_t slot) {
      if (!Wanted(slot, layerMask, triggers)) return;
      Vec3 pos;
      Quat rot;
      ShapeWorldPose(slot, pos, rot);
      // Measured from the sphere's centre to the shape's surface; a shape that just touches, at
      // exactly r, is kept.
      if (SignedDistance(colliders_[static_cast<size_t>(slot)].geometry, pos, rot, center) > r) return;
      // The order goes by the squared distance to the shape's centre, not its surface, so a large
      // box around the query point can come after a small sphere nearby.
      overlapFound_.push_back({(pos - center).SqrLength(), colliders_[static_cast<size_t>(slot)].regId, slot});
    });
  }
  std::sort(overlapFound_.begin(), overlapFound_.end(), [](const OverlapFound& a, const OverlapFound& b) {
    // Equal distances fall back to registration order, so the result doesn't depend on how the
    // tree was walked.
    return a.distance != b.distance ? a.distance < b.distance : a.regId < b.regId;
  });
  for (const OverlapFound& f : overlapFound_) results.push_back(ColliderOf(f.slot));
  return results.size();
}

}  // namespace hd
