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

// Each behaviour remembers its slot, so leaving costs the same however many
// there are (a scene teardown switches them all off).
template <class T>
void MotionRegistry::JoinList(std::vector<T*>& list, T& item) {
  if (item.motionSlot_ >= 0) return;
  item.motionSlot_ = static_cast<int32_t>(list.size());
  item.registry_ = this;
  list.push_back(&item);
}

template <class T>
void MotionRegistry::LeaveList(std::vector<T*>& list, size_t& holes, T& item) {
  const int32_t slot = item.motionSlot_;
  item.motionSlot_ = -1;
  item.registry_ = nullptr;
  if (slot < 0 || static_cast<size_t>(slot) >= list.size() || list[static_cast<size_t>(slot)] != &item) return;
  list[static_cast<size_t>(slot)] = nullptr;
  ++holes;
}

void MotionRegistry::Join(Rotator& r) { JoinList(rotators_, r); }
void MotionRegistry::Leave(Rotator& r) { LeaveList(rotators_, rotatorHoles_, r); }
void MotionRegistry::Join(FloatingAnimation& f) { JoinList(floats_, f); }
void MotionRegistry::Leave(FloatingAnimation& f) { LeaveList(floats_, floatHoles_, f); }

}  // namespace hd
