/*
 * Switches components on and off and runs a behaviour's timed sequences, each started under the
 * behaviour's own handle so that one call can stop them all. A delayed method call is such a
 * sequence too, so switching the component off ends it with the rest.
 */
#include "core/Component.h"

#include "core/SceneObject.h"
#include "core/World.h"

namespace hd {

void InitComponentType(Component& c, const ComponentType* type, unsigned tickMask) {
  c.type_ = type;
  c.tickMask_ = tickMask;
}

Component::~Component() = default;

World& Component::world() const {
  // Either the object's world or the current one must exist, as the result is dereferenced
  // unchecked.
  World* w = object_ ? object_->world() : World::Current();
  return *w;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || !object_->activeInHierarchy()) return;
  if (enabled) {
    object_->StartComponent(*this);
  } else if (live_) {
    // Cleared before OnDisable, so a StartSequence from that hook is refused.
    live_ = false;
    World& w = world();
    w.Delist(*this);
    if (auto* b = dynamic_cast<Behaviour*>(this)) b->StopAllSequences();
    OnDisable();
  }
}

Behaviour::~Behaviour() = default;

SequenceHandle Behaviour::StartSequence(TimedSequence sequence) {
  // An inactive behaviour cannot start sequences: they would never be stopped by its switch-off.
  if (!isActiveAndEnabled()) return {};
  return world().sequences().Start(std::move(sequence), handle());
}

void Behaviour::StopSequence(SequenceHandle& h) {
  world().sequences().Stop(h);
  h = {};
}

void Behaviour::StopAllSequences() {
  if (World* w = object() ? object()->world() : World::Current()) w->sequences().StopAll(handle());
}

namespace {
// The name is taken by value because the coroutine outlives the caller's string_view.
TimedSequence C_DelayedCall(Behaviour* self, std::string method, float delay) {
  co_await WaitSeconds(delay);
  InvokeMethod(*self, method);
}
}  // namespace

void Behaviour::Invoke(std::string_view method, float delaySeconds) {
  // Drops finished calls, so repeated use does not grow the list.
  std::erase_if(invokes_, [](const SequenceHandle& h) { return !h.IsRunning(); });
  SequenceHandle h = StartSequence(C_DelayedCall(this, std::string(method), delaySeconds));
  if (h.IsRunning()) invokes_.push_back(h);
}

void Behaviour::CancelInvoke() {
  for (SequenceHandle& h : invokes_) StopSequence(h);
  invokes_.clear();
}

}  // namespace hd
