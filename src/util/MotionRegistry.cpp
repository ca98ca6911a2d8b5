#include "util/MotionRegistry.h"

#include "util/FloatingAnimation.h"
#include "util/Rotator.h"

namespace hd {

MotionRegistry& MotionRegistry::Of(World& world) {
  if (MotionRegistry* registry = world.Get<MotionRegistry>()) return *registry;
  MotionRegistry* registry = world.Set(std::make_shared<MotionRegistry>());
  world.AddSystem(registry);
  return *registry;
}

void MotionRegistry::BeforeUpdate(World&, float dt) {
  // Nothing joins or leaves while a spin turns its own object.
  for (Rotator* r : rotators_)
    if (r) r->Turn(dt);
  if (rotatorHoles_ > 0) Compact(rotators_, rotatorHoles_);
}

void MotionRegistry::BeforeSequences(World& world) {
  const uint64_t frame = world.frameCount();
  const double now = world.time();
  for (FloatingAnimation* f : floats_)
    if (f && f->joinedFrame_ != frame) f->Advance(now);
  if (floatHoles_ > 0) Compact(floats_, floatHoles_);
}

// Leaving leaves a hole, closed after the next pass, so that the order of
// joining holds (a swap would change which of two on one object goes first).
template <class T>
void MotionRegistry::Compact(std::vector<T*>& list, size_t& holes) {
  size_t w = 0;
  for (T* item : list) {
    if (!item) continue;
    item->motionSlot_ = static_cast<int32_t>(w);
    list[w++] = item;
  }
  list.resize(w);
  holes = 0;
}

void MotionRegistry::Join(Rotator& r) {
  if (r.motionSlot_ >= 0) return;
  r.motionSlot_ = static_cast<int32_t>(rotators_.size());
  r.registry_ = this;
  rotators_.push_back(&r);
}

void MotionRegistry::Leave(Rotator& r) {
  const int32_t slot = r.motionSlot_;
  r.motionSlot_ = -1;
  r.registry_ = nullptr;
  if (slot < 0 || static_cast<size_t>(slot) >= rotators_.size() || rotators_[static_cast<size_t>(slot)] != &r) return;
  rotators_[static_cast<size_t>(slot)] = nullptr;
  ++rotatorHoles_;
}

void MotionRegistry::Join(FloatingAnimation& f) {
  if (f.motionSlot_ >= 0) return;
  f.motionSlot_ = static_cast<int32_t>(floats_.size());
  f.registry_ = this;
  floats_.push_back(&f);
}

void MotionRegistry::Leave(FloatingAnimation& f) {
  const int32_t slot = f.motionSlot_;
  f.motionSlot_ = -1;
  f.registry_ = nullptr;
  if (slot < 0 || static_cast<size_t>(slot) >= floats_.size() || floats_[static_cast<size_t>(slot)] != &f) return;
  floats_[static_cast<size_t>(slot)] = nullptr;
  ++floatHoles_;
}

}  // namespace hd
