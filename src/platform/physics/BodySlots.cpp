// Bodies in the Bullet world: mass, flags and motion settings, and what
// happens to their colliders when they come and go.
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"

namespace hd {
namespace {

// Below these speeds (metres and radians per second) for two seconds a body
// sleeps. Bullet's own defaults (0.8 and 1) would put slow bodies to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

float DampingFor(float drag, float dt) {
  // Bullet scales velocity by (1 - d)^dt each step; we want 1 / (1 + drag dt).
  if (!(drag > 0) || !(dt > 0)) return 0;
  const float perStep = 1.0f / (1.0f + drag * dt);
  return Mathf::Clamp(1.0f - std::pow(perStep, 1.0f / dt), 0, 1);
}

}  // namespace

BodySettings BodySettingsOf(const PhysicsBody& b) {
  BodySettings s;
  s.mass = b.mass;
  s.drag = b.drag;
  s.angularDrag = b.angularDrag;
  s.maxAngularVelocity = b.maxAngularVelocity;
  s.useGravity = b.useGravity;
  s.isKinematic = b.isKinematic;
  s.freezeX = b.freezeRotationX;
  s.freezeY = b.freezeRotationY;
  s.freezeZ = b.freezeRotationZ;
  return s;
}

void PhysicsSystem::AddBody(PhysicsBody& pb) {
  if (pb.slot_ >= 0 || !pb.object()) return;
  const int32_t i = AllocBody();
  BodySlot& s = bodies_[static_cast<size_t>(i)];
  s = BodySlot{};
  s.handle = pb.handle();
  s.regId = nextRegId_++;
  s.compound = std::make_unique<btCompoundShape>(false);
  s.written = WorldPose(*pb.object());
  s.writtenStamp = pb.object()->transformStamp();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, s.compound.get());
  s.body = std::make_unique<btRigidBody>(info);
  btRigidBody& rb = *s.body;
  const btTransform t = ToBt(s.written.position, s.written.rotation);
  rb.setWorldTransform(t);
  rb.setInterpolationWorldTransform(t);
  rb.setUserIndex(-1);
  rb.setUserIndex2(i + 1);
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
  s.settings = BodySettingsOf(pb);
  pb.slot_ = i;
  Reinsert(i);
  if (!s.settings.isKinematic) {
    rb.setLinearVelocity(ToBt(pb.heldVelocity_));
    rb.setAngularVelocity(ToBt(pb.heldAngularVelocity_ * Mathf::Deg2Rad));
  }
  pb.heldVelocity_ = {};
  pb.heldAngularVelocity_ = {};

  // Colliders already in the world that now belong to this body move in.
  for (Collider* c : pb.object()->GetComponentsInChildren<Collider>()) {
    if (c->slot_ < 0 || RegisteredBodyFor(*c) != &pb) continue;
    if (colliders_[static_cast<size_t>(c->slot_)].body == i) continue;
    Unplace(c->slot_);
    Place(c->slot_, *c);
  }
}

void PhysicsSystem::RemoveBody(PhysicsBody& pb) {
  const int32_t i = pb.slot_;
  if (i < 0) return;
  pb.slot_ = -1;
  pb.heldVelocity_ = {};  // a body switched on again starts at rest
  pb.heldAngularVelocity_ = {};
  DropBody(i);
}

void PhysicsSystem::DropBody(int32_t i) {
  BodySlot& s = bodies_[static_cast<size_t>(i)];
  if (s.inWorld) dynamics_->removeRigidBody(s.body.get());
  s.inWorld = false;
  std::vector<int32_t> riders = s.children;
  riders.insert(riders.end(), s.triggers.begin(), s.triggers.end());
  for (int32_t k : s.children) {
    ColliderSlot& c = colliders_[static_cast<size_t>(k)];
    c.placed = false;
    c.child = -1;
    c.body = -1;
  }
  for (int32_t k : s.triggers) {
    ColliderSlot& c = colliders_[static_cast<size_t>(k)];
    if (c.placed && c.object) RemoveStanding(*c.object);
    c.placed = false;
    c.body = -1;
  }
  s.children.clear();
  s.triggers.clear();
  s.body.reset();
  s.compound.reset();
  s.handle = {};
  freeBodies_.push_back(i);
  // What rode on the body now belongs to the next body up, or stands still.
  for (int32_t k : riders)
    if (Collider* c = ColliderOf(k)) Place(k, *c);
}

void PhysicsSystem::RefreshBody(PhysicsBody& pb) {
  if (pb.slot_ >= 0) ApplyChanges(pb.slot_, BodySettingsOf(pb));
}

void PhysicsSystem::ApplyChanges(int32_t i, const BodySettings& next) {
  BodySlot& s = bodies_[static_cast<size_t>(i)];
  if (next == s.settings) return;
  const BodySettings old = s.settings;
  s.settings = next;
  btRigidBody& rb = *s.body;
  if (old.isKinematic != next.isKinematic) {
    // Either way the body starts from rest: nothing from before carries over.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    Reinsert(i);
  } else if (old.mass != next.mass) {
    Reinsert(i);
  }
  ApplyMotionSettings(s);
  if (!next.isKinematic) rb.activate(true);
}

// Takes the body out of Bullet's world and puts it back with mass, flags and
// group worked out afresh: Bullet only reads some of them when a body is added.
void PhysicsSystem::Reinsert(int32_t i) {
  BodySlot& s = bodies_[static_cast<size_t>(i)];
  btRigidBody& rb = *s.body;
  if (s.inWorld) dynamics_->removeRigidBody(&rb);
  const bool kinematic = s.settings.isKinematic;
  if (kinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    const float m = Mathf::Max(s.settings.mass, 0.0001f);
    btVector3 inertia(0.1f * m, 0.1f * m, 0.1f * m);  // no shape: a ball of half a metre
    if (s.children.size() == 1 && colliders_[static_cast<size_t>(s.children[0])].pose.rotation == Quat::Identity()) {
      // One unturned shape: its own inertia moved to the body's origin.
      const btCompoundShapeChild& ch = s.compound->getChildList()[0];
      ch.m_childShape->calculateLocalInertia(m, inertia);
      const btVector3& d = ch.m_transform.getOrigin();
      inertia += m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                               d.x() * d.x() + d.y() * d.y());
    } else if (!s.children.empty()) {
      s.compound->calculateLocalInertia(m, inertia);  // the box around all shapes
    }
    rb.setMassProps(m, inertia);
    if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
  }
  // After the mass: a zero mass marks the body static, which a kinematic body is not.
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  rb.updateInertiaTensor();
  // One shape right on the body's origin needs no compound around it (the
  // common case, and a good deal cheaper in every contact).
  const bool direct = s.children.size() == 1 && IsIdentity(colliders_[static_cast<size_t>(s.children[0])].local);
  rb.setCollisionShape(direct ? colliders_[static_cast<size_t>(s.children[0])].shape.get()
                              : static_cast<btCollisionShape*>(s.compound.get()));
  const int group = s.children.empty() ? kGroupEmpty : (kinematic ? kGroupKinematic : kGroupDynamic);
  dynamics_->addRigidBody(&rb, group, -1);
  s.inWorld = true;
  ApplyMotionSettings(s);
}

void PhysicsSystem::ApplyMotionSettings(BodySlot& s) {
  btRigidBody& rb = *s.body;
  const BodySettings& b = s.settings;
  rb.setDamping(DampingFor(b.drag, dampingDt_), DampingFor(b.angularDrag, dampingDt_));
  rb.setAngularFactor(btVector3(b.freezeX ? 0.0f : 1.0f, b.freezeY ? 0.0f : 1.0f, b.freezeZ ? 0.0f : 1.0f));
  rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
  rb.setGravity(b.useGravity && !b.isKinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsSystem::WakeAround(const btCollisionObject& o) {
  struct Wake final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (proxy->m_collisionFilterGroup & kGroupDynamic) other->activate(true);
      return true;
    }
  } wake;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  const btVector3 margin(0.05f, 0.05f, 0.05f);
  broadphase_->aabbTest(lo - margin, hi + margin, wake);
}

void PhysicsSystem::ClampSpin(const PhysicsBody& pb) {
  btRigidBody* rb = RigidBodyOf(pb);
  if (!rb) return;
  const float limit = Mathf::Max(pb.maxAngularVelocity, 0) * Mathf::Deg2Rad;
  const btVector3 w = rb->getAngularVelocity();
  const float len = w.length();
  if (len > limit) rb->setAngularVelocity(len > 0 ? w * (limit / len) : w);
}

}  // namespace hd
