// Colliders in the Bullet world: shapes built from their fields and scale,
// placed into their body's compound or as objects of their own.
#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"

namespace hd {
namespace {


// Turns a collider's fields and scale into the final dimensions of its shape. Signs are dropped
// from both, so a mirrored object gets the same shape, and the box extents and radii are kept at
// kMinShapeSize or more, so a zero size or scale still gives a solid.
ShapeGeometry GeometryOf(const ShapeInputs& in) {
  const Vec3 s{std::fabs(in.scale.x), std::fabs(in.scale.y), std::fabs(in.scale.z)};
  ShapeGeometry g;
  g.kind = in.kind;
  switch (in.kind) {
    case ColliderShape::Box:
      g.halfExtents = {Mathf::Max(std::fabs(in.size.x) * s.x * 0.5f, kMinShapeSize),
                       Mathf::Max(std::fabs(in.size.y) * s.y * 0.5f, kMinShapeSize),
                       Mathf::Max(std::fabs(in.size.z) * s.z * 0.5f, kMinShapeSize)};
      break;
    case ColliderShape::Sphere:
      // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale
      // (1, 2, 3) becomes 1.5.
      g.radius = Mathf::Max(std::fabs(in.radius) * Mathf::Max(s.x, Mathf::Max(s.y, s.z)), kMinShapeSize);
      break;
    case ColliderShape::Capsule: {
      const int a = in.direction;
      // The two axes across the capsule: direction 1 (Y) looks at 2 and 0, and the larger scale
      // widens the radius.
      const float across = Mathf::Max(s[(a + 1) % 3], s[(a + 2) % 3]);
      g.axis = a;
      g.radius = Mathf::Max(std::fabs(in.radius) * across, kMinShapeSize);
      // Half the distance between the cap centres. Height 2 with radius 0.5 at scale 1 gives 0.5;
      // height 1 gives 0, and the capsule is a plain sphere.
      g.halfSegment = Mathf::Max(std::fabs(in.height) * s[a] * 0.5f - g.radius, 0);
      break;
    }
  }
  return g;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ShapeGeometry& g) {
  switch (g.kind) {
    case ColliderShape::Box:
      return std::make_unique<btBoxShape>(ToBt(g.halfExtents));
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(g.radius);
    case ColliderShape::Capsule:
      // Bullet counts a capsule's height between the cap centres, without the caps, hence
      // halfSegment twice and no radius added.
      if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(g.radius, g.halfSegment * 2);
      if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(g.radius, g.halfSegment * 2);
      return std::make_unique<btCapsuleShape>(g.radius, g.halfSegment * 2);
  }
  return nullptr;
}

// Collects what the shape depends on, so that UpdateShape can compare it with the previous inputs
// and rebuild only on a difference.
ShapeInputs InputsOf(const Collider& c, const Vec3& scale) {
  ShapeInputs in;
  in.kind = c.shape();
  in.center = c.center;
  in.scale = scale;
  switch (in.kind) {
    case ColliderShape::Box:
      in.size = static_cast<const BoxCollider&>(c).size;
      break;
    case ColliderShape::Sphere:
      in.radius = static_cast<const SphereCollider&>(c).radius;
      break;
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      in.radius = cap.radius;
      in.height = cap.height;
      // A direction outside 0 to 2 falls back to 1 (Y); GeometryOf uses the value as an index into
      // the scale.
      in.direction = cap.direction >= 0 && cap.direction <= 2 ? cap.direction : 1;
      break;
    }
  }
  return in;
}

// Does nothing for a collider that already has a slot, so InstallPhysics and OnEnable may both ask
// for it.
void PhysicsSystem::AddCollider(Collider& c) {
  if (c.slot_ >= 0) return;
  const int32_t i = AllocCollider();
  ColliderSlot& s = colliders_[static_cast<size_t>(i)];
  s = ColliderSlot{};
  s.handle = c.handle();
  // A fresh number for each registration: a collider switched off and on again counts as a new one
  // in contact pairs, and comes later where queries break ties by regId.
  s.regId = nextRegId_++;
  c.slot_ = i;
  Place(i, c);
}

void PhysicsSystem::RemoveCollider(Collider& c) {
  const int32_t i = c.slot_;
  if (i < 0) return;
  c.slot_ = -1;
  FreeCollider(i);
}

// Unplace comes first: Bullet and the body's compound hold plain pointers to the object and shape,
// and must let go before these are destroyed.
void PhysicsSystem::FreeCollider(int32_t i) {
  Unplace(i);
  ColliderSlot& s = colliders_[static_cast<size_t>(i)];
  s.object.reset();
  s.shape.reset();
  s.handle = {};
  freeColliders_.push_back(i);
}

void PhysicsSystem::RefreshCollider(Collider& c) {
  if (c.slot_ >= 0) SyncCollider(c.slot_, c);
}

// Puts a registered collider into the Bullet world: into the compound of the
// nearest body, or as its own object (static, or a trigger riding on a body).
void PhysicsSystem::Place(int32_t i, Collider& c) {
  ColliderSlot& s = colliders_[static_cast<size_t>(i)];
  // A collider on an object being switched off gets its own OnDisable in a
  // moment: it stays out until then.
  if (!c.object() || !c.object()->activeInHierarchy()) {
    MarkDirty(i);  // tried again at the next step, should it stay on
    return;
  }
  PhysicsBody* body = RegisteredBodyFor(c);
  s.isTrigger = c.isTrigger;
  // Set for triggers too. A trigger with a body keeps child at -1, and that tells Unplace and
  // ShapeWorldPose that it is an object of its own and not part of the compound.
  s.body = body ? body->slot_ : -1;
  s.child = -1;
  if (body && !s.isTrigger) {
    BodySlot& b = bodies_[static_cast<size_t>(s.body)];
    const Pose bodyPose = WorldPose(*body->object());
    UpdateShape(i, c, PoseInFrame(*c.object(), *body->object(), bodyPose.scale));
    // Read before the shape is added, this is the index the new child will get. b.children has to
    // stay parallel to the compound's child list, since ColliderAt turns Bullet's child index into
    // a slot through it.
    s.child = b.compound->getNumChildShapes();
    b.compound->addChildShape(s.local, s.shape.get());
    b.children.push_back(i);
    s.placed = true;
    Reinsert(s.body);
    return;
  }
  // Here the pose is in world space, while a compound child's pose above is relative to its body.
  UpdateShape(i, c, WorldPose(*c.object()));
  if (s.body >= 0) bodies_[static_cast<size_t>(s.body)].triggers.push_back(i);
  AddStaticObject(i);
  if (s.body < 0) {
    Watch(i, *c.object());
    MarkDirty(i);  // fields written right after switching on count from the next step
  }
}

void PhysicsSystem::AddStaticObject(int32_t i) {
  ColliderSlot& s = colliders_[static_cast<size_t>(i)];
  // An object left from an earlier placement is used again; all that depends on the collider is
  // set anew below.
  if (!s.object) s.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s.object;
  o.setCollisionShape(s.shape.get());
  o.setWorldTransform(s.local);
  o.setInterpolationWorldTransform(s.local);
  o.setUserIndex(i);
  // Owner: the body it rides on, else its own object (negative, never 0).
  const Collider* c = ColliderOf(i);
  // Body slot 0 is stored as 1, so it can't be confused with "no body"; an object with handle
  // index 7 is stored as -7.
  o.setUserIndex2(s.body >= 0 ? s.body + 1 : -static_cast<int>(c->object()->handle().index));
  int group;
  if (s.isTrigger) {
    o.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    o.forceActivationState(DISABLE_DEACTIVATION);  // a volume always looks
    group = kGroupTrigger;
  } else {
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o.forceActivationState(ISLAND_SLEEPING);
    group = kGroupStatic;
  }
  AddStanding(o, group);
  s.placed = true;
}

// Makes the broadphase proxy directly instead of calling the world's addCollisionObject, so the
// object doesn't enter the world's own object list. It must leave through RemoveStanding, not
// removeCollisionObject.
void PhysicsSystem::AddStanding(btCollisionObject& o, int group) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  o.setBroadphaseHandle(broadphase_->createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o, group, -1,
                                                 dispatcher_.get()));
  // A volume's bounds carry the contact margin, as a moving object's do.
  if (group == kGroupTrigger) dynamics_->updateSingleAabb(&o);
}

void PhysicsSystem::RemoveStanding(btCollisionObject& o) {
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  // The pairs go before the proxy, or the pair cache would keep pointers to a destroyed one.
  broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  broadphase_->destroyProxy(proxy, dispatcher_.get());
  o.setBroadphaseHandle(nullptr);
}

// A slot watches one object at a time, and a handle index of 0 means none. This keeps each
// WatchTransform matched by one UnwatchTransform.
void PhysicsSystem::Watch(int32_t i, SceneObject& object) {
  ColliderSlot& s = colliders_[static_cast<size_t>(i)];
  if (s.watched.index) return;
  s.watched = object.handle();
  object.WatchTransform();
}

void PhysicsSystem::Unwatch(int32_t i) {
  ColliderSlot& s = colliders_[static_cast<size_t>(i)];
  if (!s.watched.index) return;
  // The object may already be destroyed, so it is looked up by handle; if it is gone, only the
  // note in the slot is cleared.
  if (auto* o = static_cast<SceneObject*>(HandleTable::Get().Resolve(s.watched))) o->UnwatchTransform();
  s.watched = {};
}

void PhysicsSystem::MarkDirty(int32_t i) {
  ColliderSlot& s = colliders_[static_cast<size_t>(i)];
  // The flag keeps a slot from being queued again while it is already marked.
  if (s.dirty) return;
  s.dirty = true;
  dirty_.push_back(i);
}

// Marks the colliders without a body on this object and below it. Branches with no watched
// transform are skipped, which keeps moving a large hierarchy cheap.
void PhysicsSystem::NoteMoved(SceneObject& o) {
  for (const auto& comp : o.components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || c->slot_ < 0 || static_cast<size_t>(c->slot_) >= colliders_.size()) continue;
    const ColliderSlot& s = colliders_[static_cast<size_t>(c->slot_)];
    // The handle check makes sure the slot really belongs to this collider and not to another one.
    if (s.handle == c->handle() && s.body < 0) MarkDirty(c->slot_);
  }
  for (SceneObject* child : o.children())
    if (child->transformWatchedBelow()) NoteMoved(*child);
}

void PhysicsSystem::Unplace(int32_t i) {
  Unwatch(i);
  ColliderSlot& s = colliders_[static_cast<size_t>(i)];
  if (!s.placed) return;
  s.placed = false;
  if (s.child >= 0 && s.body >= 0) {
    BodySlot& b = bodies_[static_cast<size_t>(s.body)];
    // Bullet moves the last child into the gap; mirror that.
    b.compound->removeChildShapeByIndex(s.child);
    // With children 5, 8, 9, removing index 0 puts 9 there and leaves 9, 8. If the removed child
    // is the last, moved is i itself, and its child index is reset to -1 below.
    const int32_t moved = b.children.back();
    b.children[static_cast<size_t>(s.child)] = moved;
    colliders_[static_cast<size_t>(moved)].child = s.child;
    b.children.pop_back();
    const int32_t body = s.body;
    s.child = -1;
    s.body = -1;
    Reinsert(body);
    return;
  }
  if (s.object) {
    // Done while the object still has its place in the broadphase; triggers hold nothing up, so
    // their removal wakes nobody.
    if (!s.isTrigger) WakeAround(*s.object);
    RemoveStanding(*s.object);
  }
  if (s.body >= 0) std::erase(bodies_[static_cast<size_t>(s.body)].triggers, i);
  s.body = -1;
}

// Returns false when neither the inputs nor the pose changed. After true, the caller has to hand
// s.local and s.shape to Bullet. A mere move keeps the shape and only recomputes s.local.
bool PhysicsSystem::UpdateShape(int32_t i, const Collider& c, const Pose& pose) {
  ColliderSlot& s = colliders_[static_cast<size_t>(i)];
  const ShapeInputs in = InputsOf(c, pose.scale);
  const bool rebuild = !s.shape || !(in == s.inputs);
  if (!rebuild && pose.Same(s.pose)) return false;
  s.inputs = in;
  s.pose = pose;
  if (rebuild) {
    // Bullet may still point at the old shape: it lives on until the caller
    // has put the new one in its place.
    retired_ = std::move(s.shape);
    s.geometry = GeometryOf(in);
    s.shape = MakeShape(s.geometry);
  }
  // The centre uses the signed scale, unlike the dimensions: at position (10, 0, 0), unrotated, a
  // centre of (1, 0, 0) lands at x = 12 for scale 2 and at x = 8 for scale -2.
  const Vec3 offset = pose.position + pose.rotation * Vec3::Scale(pose.scale, in.center);
  s.local = ToBt(offset, pose.rotation);
  return true;
}

}  // namespace hd
