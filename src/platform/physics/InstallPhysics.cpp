#include "platform/physics/InstallPhysics.h"

#include <memory>

#include "platform/physics/PhysicsSystem.h"

namespace hd {

void InstallPhysics(World& world) {
  if (world.Get<PhysicsSystem>()) return;
  PhysicsSystem* physics = world.Set<PhysicsSystem>(std::make_shared<PhysicsSystem>(world));
  world.AddSystem(physics);
  // Bodies first, so that colliders find their bodies and go straight into them.
  for (PhysicsBody* b : world.FindAll<PhysicsBody>())
    if (b->isActiveAndEnabled()) physics->AddBody(*b);
  for (Collider* c : world.FindAll<Collider>())
    if (c->isActiveAndEnabled()) physics->AddCollider(*c);
}

}  // namespace hd
