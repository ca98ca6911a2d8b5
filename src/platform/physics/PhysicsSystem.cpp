#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/BulletConvert.h"

namespace hd {
namespace {

// Which objects meet at all. Solid static and kinematic things only matter
// when a dynamic body or a trigger is involved; the parts of one body (and
// the colliders of one static object) never meet each other.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    const int groups = a->m_collisionFilterGroup | b->m_collisionFilterGroup;
    if (groups & kGroupEmpty) return false;
    if (!(groups & (kGroupDynamic | kGroupTrigger))) return false;
    const int ownerA = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
    const int ownerB = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
    return ownerA == 0 || ownerA != ownerB;
  }
};

// Volumes never get a Bullet narrowphase: the service tests them exactly after
// the step, where everything then stands.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->hasContactResponse() || !b->hasContactResponse()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

bool IsIdentity(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return t.getOrigin() == btVector3(0, 0, 0) && q.x() == 0 && q.y() == 0 && q.z() == 0;
}

PhysicsSystem* PhysicsOf(const Component& component) {
  World* w = component.object() ? component.object()->world() : nullptr;
  return w ? w->Get<PhysicsSystem>() : nullptr;
}

PhysicsSystem::PhysicsSystem(World& world) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  dispatcher_->setNearCallback(&NearCallback);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get());
  // Each body carries its own gravity (none when it does not use it).
  dynamics_->setGravity(btVector3(0, 0, 0));
  // Static colliders never move by themselves: their bounds are updated when
  // we move them, not every step.
  dynamics_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<PairFilter>();
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
  gravity_ = Physics::gravity;
  dampingDt_ = world.fixedDeltaTime();
  colliders_.reserve(1024);
  bodies_.reserve(256);
}

PhysicsSystem::~PhysicsSystem() {
  // Components that outlive the service forget it; Bullet objects leave its
  // world before the world goes.
  for (size_t i = 0; i < colliders_.size(); ++i) {
    if (Collider* c = ColliderOf(static_cast<int32_t>(i))) c->slot_ = -1;
    ColliderSlot& s = colliders_[i];
    Unwatch(static_cast<int32_t>(i));
    if (s.object && s.placed && s.child < 0) RemoveStanding(*s.object);
  }
  for (BodySlot& b : bodies_) {
    if (auto* pb = static_cast<PhysicsBody*>(HandleTable::Get().Resolve(b.handle))) pb->slot_ = -1;
    if (b.body && b.inWorld) dynamics_->removeRigidBody(b.body.get());
  }
  bodies_.clear();
  colliders_.clear();
}

int32_t PhysicsSystem::AllocCollider() {
  if (!freeColliders_.empty()) {
    const int32_t i = freeColliders_.back();
    freeColliders_.pop_back();
    return i;
  }
  colliders_.emplace_back();
  return static_cast<int32_t>(colliders_.size() - 1);
}

int32_t PhysicsSystem::AllocBody() {
  if (!freeBodies_.empty()) {
    const int32_t i = freeBodies_.back();
    freeBodies_.pop_back();
    return i;
  }
  bodies_.emplace_back();
  return static_cast<int32_t>(bodies_.size() - 1);
}

Collider* PhysicsSystem::ColliderOf(int32_t slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= colliders_.size()) return nullptr;
  return static_cast<Collider*>(HandleTable::Get().Resolve(colliders_[static_cast<size_t>(slot)].handle));
}

btRigidBody* PhysicsSystem::RigidBodyOf(const PhysicsBody& body) const {
  if (body.slot_ < 0 || static_cast<size_t>(body.slot_) >= bodies_.size()) return nullptr;
  const BodySlot& s = bodies_[static_cast<size_t>(body.slot_)];
  return s.handle == body.handle() ? s.body.get() : nullptr;
}

PhysicsBody* PhysicsSystem::RegisteredBodyFor(const Collider& c) const {
  for (SceneObject* o = c.object(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* b = dynamic_cast<PhysicsBody*>(comp.get()); b && b->slot_ >= 0) return b;
  return nullptr;
}

}  // namespace hd
