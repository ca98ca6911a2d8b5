/*
 * Rebuilds the physics service's colliders and bodies in a separate Bullet world that can be
 * stepped alone. The constructor first adds colliders that belong to no body, then each body with
 * its child shapes and volumes. Bullet keeps raw pointers, so two member lists own the shapes and
 * objects for as long as the world uses them.
 */
#include "PlainBullet.h"

#include "platform/physics/PhysicsSystem.h"

namespace hd::bench {

PlainBullet::PlainBullet(const PhysicsSystem& physics) {
  world_.setGravity(btVector3(0, 0, 0));  // each body carries its own, as in the game
  world_.setForceUpdateAllAabbs(false);
  const std::vector<ColliderSlot>& colliders = physics.colliderSlots();

  auto addVolume = [&](const ColliderSlot& s, const btTransform& at) {
    shapes_.push_back(MakeShape(s.geometry));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes_.back().get());
    o->setWorldTransform(at);
    o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    o->forceActivationState(DISABLE_DEACTIVATION);
    // The DefaultFilter mask pairs a volume with dynamic bodies; static colliders and other
    // volumes are in other groups.
    world_.addCollisionObject(o.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::DefaultFilter);
    objects_.push_back(std::move(o));
  };

  for (const ColliderSlot& s : colliders) {
    // Colliders with a body are left to the loop below, which reaches them through the body's
    // children and triggers.
    if (!s.handle.index || !s.placed || s.body >= 0) continue;
    if (s.isTrigger) {
      addVolume(s, s.local);
      continue;
    }
    shapes_.push_back(MakeShape(s.geometry));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes_.back().get());
    o->setWorldTransform(s.local);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    objects_.push_back(std::move(o));
  }

  for (const BodySlot& b : physics.bodySlots()) {
    if (!b.handle.index || !b.body || !b.inWorld) continue;
    const btRigidBody& game = *b.body;
    auto compound = std::make_unique<btCompoundShape>(false);
    for (const int32_t c : b.children) {
      const ColliderSlot& s = colliders[static_cast<size_t>(c)];
      shapes_.push_back(MakeShape(s.geometry));
      compound->addChildShape(s.local, shapes_.back().get());
    }
    // Volumes riding on the body stand where they are now.
    for (const int32_t c : b.triggers) {
      const ColliderSlot& s = colliders[static_cast<size_t>(c)];
      // Here `local` is relative to the body, so it is composed with the body's pose; a collider
      // without a body has its world pose there.
      addVolume(s, game.getWorldTransform() * s.local);
    }
    const bool empty = b.children.empty();
    // Bullet stores the inverse: 0.5 gives mass 2, and 0 stays 0, which marks a body that forces
    // don't move.
    const btScalar mass = game.getInvMass() > 0 ? 1 / game.getInvMass() : 0;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), game.getLocalInertia());
    shapes_.push_back(std::move(compound));
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(game.getWorldTransform());
    // Bullet derives a kinematic body's velocity from the gap between these two transforms; left
    // at identity, this one would read as a jump from the origin.
    body->setInterpolationWorldTransform(game.getWorldTransform());
    body->setCollisionFlags(game.getCollisionFlags());
    body->setFlags(game.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setDamping(game.getLinearDamping(), game.getAngularDamping());
    body->setSleepingThresholds(game.getLinearSleepingThreshold(), game.getAngularSleepingThreshold());
    body->setAngularFactor(game.getAngularFactor());
    body->setLinearVelocity(game.getLinearVelocity());
    body->setAngularVelocity(game.getAngularVelocity());
    if (empty)
      world_.addRigidBody(body.get(), 0, 0);  // meets nothing
    else
      world_.addRigidBody(body.get());
    body->setGravity(game.getGravity());
    body->forceActivationState(game.isActive() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    objects_.push_back(std::move(body));
    ++bodies_;
  }
}

PlainBullet::~PlainBullet() {
  // Objects must leave the world here: both lists are declared after `world_`, so they are
  // destroyed before it.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    if (auto* rb = btRigidBody::upcast(it->get()))
      world_.removeRigidBody(rb);
    else
      world_.removeCollisionObject(it->get());
  }
}

}  // namespace hd::bench
