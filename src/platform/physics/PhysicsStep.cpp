// One physics step: what code moved goes into Bullet, Bullet steps once,
// what Bullet moved comes back to the objects.
#include <algorithm>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"

namespace hd {

void PhysicsSystem::StepPhysics(World&, float dt) {
  if (!(dt > 0)) return;
  const bool gravityChanged = !(Physics::gravity == gravity_);
  gravity_ = Physics::gravity;
  if (gravityChanged || dt != dampingDt_) {
    dampingDt_ = dt;
    for (BodySlot& b : bodies_) {
      if (!b.body) continue;
      ApplyMotionSettings(b);
      if (gravityChanged && !b.settings.isKinematic) b.body->activate(true);
    }
  }
  SyncBodies();
  SyncColliders();
  // Exactly one step of dt, no substeps: a new fixed step applies from the next call.
  dynamics_->stepSimulation(dt, 0, dt);
  WriteBack();
  GatherContacts();
}

void PhysicsSystem::SyncBodies() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodySlot& s = bodies_[i];
    if (!s.body) continue;
    auto* pb = static_cast<PhysicsBody*>(HandleTable::Get().Resolve(s.handle));
    if (!pb) {  // freed without being switched off: nothing to keep
      DropBody(static_cast<int32_t>(i));
      continue;
    }
    ApplyChanges(static_cast<int32_t>(i), BodySettingsOf(*pb));
    // Not moved since it was last synced: its pose is the one written.
    const uint64_t stamp = pb->object()->transformStamp();
    if (stamp == s.writtenStamp) continue;
    const Pose w = WorldPose(*pb->object());
    s.writtenStamp = stamp;
    if (w.Same(s.written)) continue;
    // Moved by code. A kinematic body keeps its previous pose as the start
    // of the step, so Bullet gives it the velocity that pushes others; a
    // dynamic body is simply put there.
    btRigidBody& rb = *s.body;
    const btTransform t = ToBt(w.position, w.rotation);
    rb.setWorldTransform(t);
    if (!s.settings.isKinematic) {
      rb.setInterpolationWorldTransform(t);
      rb.activate(true);
    }
    dynamics_->updateSingleAabb(&rb);
    s.written = w;
  }
}

void PhysicsSystem::TakeMoves() {
  SceneObject::TakeWatchedMoves(moved_);
  for (const Handle h : moved_) {
    auto* o = static_cast<SceneObject*>(HandleTable::Get().Resolve(h));
    if (!o || !o->transformWatchedBelow()) continue;
    World* w = o->world();
    if (PhysicsSystem* p = w ? w->Get<PhysicsSystem>() : nullptr) p->NoteMoved(*o);
  }
  moved_.clear();
}

void PhysicsSystem::SyncColliders() {
  TakeMoves();
  // Colliders on bodies every step (their fields are read each step); of
  // the standing ones only those that may have changed.
  toSync_.clear();
  for (const BodySlot& b : bodies_) {
    if (!b.body) continue;
    toSync_.insert(toSync_.end(), b.children.begin(), b.children.end());
    toSync_.insert(toSync_.end(), b.triggers.begin(), b.triggers.end());
  }
  for (const int32_t i : dirty_) {
    colliders_[static_cast<size_t>(i)].dirty = false;
    toSync_.push_back(i);
  }
  dirty_.clear();
  // A collider freed without being switched off leaves no other trace: a
  // few slots a step are checked for one.
  for (int k = 0; k < 4 && !colliders_.empty(); ++k) {
    sweep_ = (sweep_ + 1) % colliders_.size();
    if (colliders_[sweep_].handle.index && !ColliderOf(static_cast<int32_t>(sweep_)))
      toSync_.push_back(static_cast<int32_t>(sweep_));
  }
  // In slot order, as a walk over every slot would go.
  std::sort(toSync_.begin(), toSync_.end());
  toSync_.erase(std::unique(toSync_.begin(), toSync_.end()), toSync_.end());
  for (const int32_t i : toSync_) {
    if (!colliders_[static_cast<size_t>(i)].handle.index) continue;
    Collider* c = ColliderOf(i);
    if (!c) {
      FreeCollider(i);
      continue;
    }
    SyncCollider(i, *c);
  }
}

void PhysicsSystem::SyncCollider(int32_t i, Collider& c) {
  ColliderSlot& s = colliders_[static_cast<size_t>(i)];
  if (!s.placed || c.isTrigger != s.isTrigger) {
    Unplace(i);
    Place(i, c);
    return;
  }
  const btCollisionShape* before = s.shape.get();
  if (s.child >= 0) {
    BodySlot& b = bodies_[static_cast<size_t>(s.body)];
    auto* pb = static_cast<PhysicsBody*>(HandleTable::Get().Resolve(b.handle));
    if (!pb || !UpdateShape(i, c, PoseInFrame(*c.object(), *pb->object(), b.written.scale))) return;
    if (s.shape.get() != before) {
      btCompoundShapeChild& ch = b.compound->getChildList()[s.child];
      ch.m_childShape = s.shape.get();
      ch.m_childShapeType = s.shape->getShapeType();
      ch.m_childMargin = s.shape->getMargin();
      b.compound->updateChildTransform(s.child, s.local, true);
      Reinsert(s.body);  // new inertia; Bullet also drops what it cached for the old shape
      retired_.reset();
    } else {
      b.compound->updateChildTransform(s.child, s.local, true);
      if (b.body->getCollisionShape() != b.compound.get()) {
        Reinsert(s.body);  // the shape alone no longer sits on the origin
      } else {
        if (!b.settings.isKinematic) b.body->activate(true);
        dynamics_->updateSingleAabb(b.body.get());
      }
    }
    return;
  }
  // Most colliders (every idle tile) neither move nor change: skip them
  // without working out their pose.
  const uint64_t stamp = c.object()->transformStamp();
  if (stamp == s.stamp && InputsOf(c, s.pose.scale) == s.inputs) return;
  s.stamp = stamp;
  if (!UpdateShape(i, c, WorldPose(*c.object()))) return;
  btCollisionObject& o = *s.object;
  if (!s.isTrigger) WakeAround(o);  // where it was: nothing may rest on empty air
  if (s.shape.get() != before) {
    RemoveStanding(o);
    AddStaticObject(i);
  } else {
    o.setWorldTransform(s.local);
    o.setInterpolationWorldTransform(s.local);
    dynamics_->updateSingleAabb(&o);
  }
  if (!s.isTrigger) WakeAround(o);  // where it is: sleepers there must feel it
  retired_.reset();
}

void PhysicsSystem::WriteBack() {
  for (BodySlot& s : bodies_) {
    if (!s.body || s.settings.isKinematic || !s.body->isActive()) continue;
    auto* pb = static_cast<PhysicsBody*>(HandleTable::Get().Resolve(s.handle));
    if (!pb) continue;
    btRigidBody& rb = *s.body;
    ClampSpin(*pb);
    const btTransform& t = rb.getWorldTransform();
    SceneObject& o = *pb->object();
    o.SetPosition(FromBt(t.getOrigin()));
    o.SetRotation(FromBt(t.getRotation()));
    s.written = WorldPose(o);
    s.writtenStamp = o.transformStamp();
    // Bullet leaves bounds where the step began; queries need them where the body is.
    dynamics_->updateSingleAabb(&rb);
    // Triggers riding on the body follow it (by index: a resync may reorder the list).
    for (size_t j = 0; j < s.triggers.size(); ++j)
      if (Collider* c = ColliderOf(s.triggers[j])) SyncCollider(s.triggers[j], *c);
  }
}

}  // namespace hd
