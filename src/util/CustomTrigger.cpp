#include "util/CustomTrigger.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(CustomTrigger, Behaviour) {
  type.Field("OnEnter", &CustomTrigger::OnEnter)
      .Field("OnStay", &CustomTrigger::OnStay)
      .Field("OnExit", &CustomTrigger::OnExit)
      .Field("layers", &CustomTrigger::layers)
      .Field("triggerOnce", &CustomTrigger::triggerOnce)
      .Method("SetCollider", &CustomTrigger::SetCollider);
}

namespace {

// The collider on an object, found by its registered kind rather than by a
// cast to the collider type, for the reason given at myCollider.
Component* ColliderOn(const SceneObject& o) {
  for (const auto& c : o.components())
    for (const ComponentType* t = c->type(); t; t = t->Base())
      if (t->name == "Collider") return c.get();
  return nullptr;
}

}  // namespace

void CustomTrigger::Awake() { myCollider = ColliderOn(*object()); }

void CustomTrigger::SetCollider(bool enabled) {
  if (Component* c = myCollider.Get()) c->SetEnabled(enabled);
}

bool CustomTrigger::Counts(const Component& other) const {
  const SceneObject* o = other.object();
  return o && (layers & (1u << (o->layer() % 32))) != 0;
}

void CustomTrigger::OnTriggerEnter(Collider& other) {
  if (triggerOnce && triggered) return;
  if (!Counts(other)) return;
  OnEnter.Raise(&other);
  triggered = true;
}

void CustomTrigger::OnTriggerStay(Collider& other) {
  if (Counts(other)) OnStay.Raise(&other);
}

void CustomTrigger::OnTriggerExit(Collider& other) {
  if (Counts(other)) OnExit.Raise(&other);
}

}  // namespace hd
