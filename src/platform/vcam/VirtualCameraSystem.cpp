/*
 * Holds the cameras, the brains and the impulses in flight, and steps them once a frame. Spent
 * impulses go first, then each active camera updates with the shake its listener lets through, and
 * only then do the brains get the camera list, so they choose among states already updated this
 * frame. List order matters, since it settles ties in priority.
 */
#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "platform/vcam/VirtualCameras.h"

namespace hd {

VirtualCameraSystem& InstallVirtualCameras(World& world) { return world.SystemOf<VirtualCameraSystem>(); }

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  // Matched by address: registering twice keeps the first place, so an item's rank in ties does
  // not move.
  for (const Ref<T>& r : list)
    if (r.Get() == &item) return;
  list.emplace_back(&item);
}
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
  // Order kept: it decides ties in priority.
  std::erase_if(list, [&](const Ref<T>& r) { return r.Get() == &item; });
}
}  // namespace

void VirtualCameraSystem::Register(VirtualCamera& camera) { AddOnce(cameras_, camera); }
void VirtualCameraSystem::Unregister(VirtualCamera& camera) { RemoveFrom(cameras_, camera); }
void VirtualCameraSystem::Register(CameraBrain& brain) { AddOnce(brains_, brain); }
void VirtualCameraSystem::Unregister(CameraBrain& brain) { RemoveFrom(brains_, brain); }

void VirtualCameraSystem::AddImpulse(const CameraImpulse& impulse) {
  if (impulses_.capacity() == 0) impulses_.reserve(16);
  impulses_.push_back(impulse);
}

Vec3 VirtualCameraSystem::ImpulseAt(double time, int mask) const {
  // Each impulse swings along its velocity and dies away: sin(2 pi f a) (1 - a/T)^2.
  Vec3 sum;
  for (const CameraImpulse& i : impulses_) {
    if ((i.channel & mask) == 0) continue;
    const double age = time - i.startTime;
    // An impulse that starts later adds nothing yet. Past this test the duration is above zero, so
    // the division below is sound.
    if (age < 0.0 || age >= i.duration) continue;
    const float fade = 1.0f - static_cast<float>(age / i.duration);
    const float swing = static_cast<float>(std::sin(2.0 * Mathf::PI * i.frequency * age));
    // With duration 0.2 and frequency 15, at age 0.05 the swing is -1 and the fade 0.75, giving
    // -0.5625 of the velocity.
    sum += i.velocity * (swing * fade * fade);
  }
  return sum;
}

void VirtualCameraSystem::AfterLateUpdate(World& world, float dt) {
  const double now = world.time();
  std::erase_if(impulses_, [now](const CameraImpulse& i) { return now - i.startTime >= i.duration; });

  // By index: a camera's update never switches components on or off.
  for (size_t k = 0; k < cameras_.size(); ++k) {
    VirtualCamera* c = cameras_[k].Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    Vec3 impulse;
    if (!impulses_.empty())
      if (auto* listener = c->GetComponent<CameraImpulseListener>(); listener && listener->isActiveAndEnabled())
        impulse = ImpulseAt(now, listener->channelMask) * listener->gain;
    c->UpdateState(dt, impulse);
  }
  for (size_t k = 0; k < brains_.size(); ++k) {
    CameraBrain* b = brains_[k].Get();
    if (!b || !b->isActiveAndEnabled()) continue;
    // Only the brain can run on unscaled time; the cameras above always get dt.
    b->UpdateBrain(b->ignoreTimeScale ? world.unscaledDeltaTime() : dt, cameras_);
  }
}

}  // namespace hd
