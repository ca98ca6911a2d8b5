#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <memory>

namespace hd {

void AnimationSystem::Add(AnimationController& controller) {
  for (const auto& c : controllers_)
    if (c.Get() == &controller) return;
  controllers_.emplace_back(&controller);
}

void AnimationSystem::Remove(AnimationController& controller) {
  for (auto& c : controllers_)
    if (c.Get() == &controller) c.Reset();
  // During a frame the slot stays, emptied, so the walk's indices hold.
  if (!animating_) std::erase_if(controllers_, [](const Ref<AnimationController>& c) { return !c; });
}

size_t AnimationSystem::count() const {
  return static_cast<size_t>(std::count_if(controllers_.begin(), controllers_.end(),
                                           [](const Ref<AnimationController>& c) { return bool(c); }));
}

void AnimationSystem::Animate(World&, float dt) {
  animating_ = true;
  // By index and up to the count at the start: an event may add controllers
  // (they move from the next frame) or switch some off.
  const size_t n = controllers_.size();
  for (size_t i = 0; i < n; ++i)
    if (AnimationController* c = controllers_[i].Get()) c->Advance(dt);
  animating_ = false;
  std::erase_if(controllers_, [](const Ref<AnimationController>& c) { return !c; });
}

AnimationSystem* InstallAnimation(World& world) {
  if (AnimationSystem* old = world.Get<AnimationSystem>()) world.RemoveSystem(old);
  AnimationSystem* system = world.Set<AnimationSystem>(std::make_shared<AnimationSystem>());
  world.AddSystem(system);
  for (AnimationController* c : world.FindAll<AnimationController>())
    if (c->isActiveAndEnabled()) system->Add(*c);
  return system;
}

}  // namespace hd
