#pragma once
#include <cstdint>

#include "core/Component.h"
#include "core/GameEvent.h"
#include "core/Physics.h"
#include "core/Ref.h"

namespace hd {

// Three events of their own type each, so that scene data binds listeners to
// entering, staying and leaving apart. Each carries the other collider,
// valid for the call only.
class OnEnterEvent : public GameEvent<Collider*> {};
class OnStayEvent : public GameEvent<Collider*> {};
class OnExitEvent : public GameEvent<Collider*> {};

template <>
struct TypeDescFor<OnEnterEvent> : TypeDescFor<GameEvent<Collider*>> {};
template <>
struct TypeDescFor<OnStayEvent> : TypeDescFor<GameEvent<Collider*>> {};
template <>
struct TypeDescFor<OnExitEvent> : TypeDescFor<GameEvent<Collider*>> {};

// Turns the trigger callbacks of the collider on its object into events,
// for the colliders whose layer is in `layers`; with `triggerOnce` the enter
// event fires once in the behaviour's life.
class CustomTrigger : public Behaviour {
 public:
  OnEnterEvent OnEnter;
  OnStayEvent OnStay;
  OnExitEvent OnExit;
  uint32_t layers = 0;
  bool triggerOnce = false;
  bool triggered = false;
  // The collider on this object. Held as a component: naming the collider
  // type here would tie every program that links the utilities to the
  // physics service's own code (sanitizer builds check such casts).
  Ref<Component> myCollider;

  void SetLayers(uint32_t mask) { layers = mask; }
  uint32_t GetLayers() const { return layers; }
  // Switches the volume on or off (the radar's sweep).
  void SetCollider(bool enabled);

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  bool Counts(const Component& other) const;
};

}  // namespace hd
