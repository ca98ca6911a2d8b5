/*
 * Connects collider components to the physics service of their world. Switching a collider on or
 * off adds it to the service or removes it, and the setters store the field and then call Refresh,
 * which has a registered collider synchronised. Without a service these calls only change the
 * fields, which are read when the collider is added later.
 */
#include "platform/physics/PhysicsSystem.h"

namespace hd {

HD_COMPONENT(Collider, Component) {
  type.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

HD_COMPONENT(BoxCollider, Collider) { type.Field("size", &BoxCollider::size); }

HD_COMPONENT(SphereCollider, Collider) { type.Field("radius", &SphereCollider::radius); }

HD_COMPONENT(CapsuleCollider, Collider) {
  type.Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

void Collider::OnEnable() {
  if (PhysicsSystem* p = PhysicsOf(*this)) p->AddCollider(*this);
}

void Collider::OnDisable() {
  if (PhysicsSystem* p = PhysicsOf(*this)) p->RemoveCollider(*this);
}

void Collider::Refresh() {
  if (PhysicsSystem* p = PhysicsOf(*this)) p->RefreshCollider(*this);
}

// The nearest active and enabled body, starting at the collider's own object; a body that is
// switched off is passed over and the search goes on to the parents.
PhysicsBody* Collider::attachedBody() const {
  // Asked for every contact delivered: the body's registered type is
  // compared, not a cast made, for each component on the way up.
  const ComponentType* type = detail::FinalTypeOf<PhysicsBody>();
  for (SceneObject* o = object(); o; o = o->parent())
    for (const auto& c : o->components()) {
      // With no registered type to compare against, the slower cast does the same job.
      PhysicsBody* b = type ? (c->type() == type ? static_cast<PhysicsBody*>(c.get()) : nullptr)
                            : dynamic_cast<PhysicsBody*>(c.get());
      if (b && b->isActiveAndEnabled()) return b;
    }
  return nullptr;
}

void Collider::SetTrigger(bool on) {
  isTrigger = on;
  Refresh();
}

void Collider::SetCenter(const Vec3& c) {
  center = c;
  Refresh();
}

void BoxCollider::SetSize(const Vec3& s) {
  size = s;
  Refresh();
}

void SphereCollider::SetRadius(float r) {
  radius = r;
  Refresh();
}

void CapsuleCollider::SetRadius(float r) {
  radius = r;
  Refresh();
}

void CapsuleCollider::SetHeight(float h) {
  height = h;
  Refresh();
}

void CapsuleCollider::SetDirection(int d) {
  direction = d;
  Refresh();
}

}  // namespace hd
