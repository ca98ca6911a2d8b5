/*
 * Runs a camera shake as a frame-by-frame sequence with two paths. An object with a virtual camera
 * has its noise gain held at the strength until time runs out, then set to 0. A plain object is
 * offset at random in local x and y around a rest position, which overlapping shakes share along
 * with a count of those running.
 */
#include "camera/CameraShake.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/VirtualCamera.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(CameraShake, Behaviour) {
  type.Field("cam", &CameraShake::cam)
      .Field("cameraShakeStrength", &CameraShake::cameraShakeStrength)
      .Field("cameraShakeDuration", &CameraShake::cameraShakeDuration);
}

void CameraShake::Awake() { Instance = this; }

void CameraShake::ShakeCamera(float duration, float strength) { StartSequence(Shake(duration, strength)); }

TimedSequence CameraShake::Shake(float duration, float strength) {
  // Either value left at 0 asks for both defaults.
  if (duration == 0 || strength == 0) {
    duration = cameraShakeDuration;
    strength = cameraShakeStrength;
  }
  SceneObject* target = cam.Get();
  if (!target) co_return;

  float elapsed = 0;
  if (target->GetComponent<VirtualCamera>()) {
    Ref<VirtualCamera> vcam = target->GetComponent<VirtualCamera>();
    while (elapsed < duration) {
      if (VirtualCamera* v = vcam.Get()) v->GetNoise()->amplitudeGain = strength;
      elapsed += world().deltaTime();
      co_await NextFrame();
    }
    if (VirtualCamera* v = vcam.Get()) v->GetNoise()->amplitudeGain = 0;
    co_return;
  }

  // Counted out also when the sequence is cut short (owner switched off).
  struct Running {
    int& count;
    explicit Running(int& c) : count(c) { ++count; }
    ~Running() { --count; }
  };
  // Must come before the count goes up: with another shake running, the current position is
  // already jittered and would be mistaken for rest.
  if (plainShakes_ == 0) restLocal_ = target->localPosition();
  const Running running(plainShakes_);
  const Vec3 p = restLocal_;
  while (elapsed < duration) {
    if (SceneObject* o = cam.Get()) {
      const float r1 = world().random().Range(-1.0f, 1.0f);
      const float r2 = world().random().Range(-1.0f, 1.0f);
      o->SetLocalPosition({p.x + r1 * strength, p.y + r2 * strength, p.z});
    }
    elapsed += world().deltaTime();
    co_await NextFrame();
  }
  // `running` still counts this shake here, so 1 means no other is left; an earlier finisher
  // leaves the position to the rest.
  if (plainShakes_ == 1)
    if (SceneObject* o = cam.Get()) o->SetLocalPosition(p);
}

}  // namespace hd
