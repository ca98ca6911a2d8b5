#include "machine/HammerAnimator.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "util/QuaternionExtension.h"

namespace hd {

HD_COMPONENT(HammerAnimator, Behaviour) {
  type.Field("hammerPivot", &HammerAnimator::hammerPivot)
      .Field("hammerArmPivot", &HammerAnimator::hammerArmPivot)
      .Field("hammerTargetRotation", &HammerAnimator::hammerTargetRotation)
      .Field("hammerArmTargetRotation", &HammerAnimator::hammerArmTargetRotation)
      .Field("inDuration", &HammerAnimator::inDuration)
      .Field("outDuration", &HammerAnimator::outDuration)
      .Method("SetAnimation", &HammerAnimator::SetAnimation);
}

Quat HammerAnimator::TargetRotation(const Vec3& angles) {
  // Our Euler convention (yaw of roll of pitch) built from unfolded half-angles.
  return Quat::Euler(angles);
}

void HammerAnimator::Start() {
  if (const SceneObject* h = hammerPivot.Get()) hammerPivotInitialRotation = h->localRotation();
  if (const SceneObject* a = hammerArmPivot.Get()) hammerArmPivotInitialRotation = a->localRotation();
}

void HammerAnimator::SetAnimation(bool value) {
  if (value == tilesInRange) return;
  tilesInRange = value;
  // Off then on again while a cycle still runs: that cycle repeats, as it
  // now sees tiles in range; a second one would swing the hammer twice over.
  if (value && !inAndOutAnimatorEnumerator.IsRunning()) inAndOutAnimatorEnumerator = StartSequence(C_AnimateInAndOut());
}

TimedSequence HammerAnimator::C_AnimateInAndOut() {
  const Quat armStruck = TargetRotation(hammerArmTargetRotation);
  const Quat hammerStruck = TargetRotation(hammerTargetRotation);
  co_await Run(C_Swing(armStruck, hammerStruck, inDuration));
  if (SceneObject* a = hammerArmPivot.Get()) a->SetLocalRotation(armStruck);
  if (SceneObject* h = hammerPivot.Get()) h->SetLocalRotation(hammerStruck);

  co_await Run(C_Swing(hammerArmPivotInitialRotation, hammerPivotInitialRotation, outDuration));
  if (SceneObject* h = hammerPivot.Get()) h->SetLocalRotation(hammerPivotInitialRotation);
  if (SceneObject* a = hammerArmPivot.Get()) a->SetLocalRotation(hammerArmPivotInitialRotation);

  // Its handle is kept too: SetAnimation asks whether a cycle is running.
  if (tilesInRange) inAndOutAnimatorEnumerator = StartSequence(C_AnimateInAndOut());
}

// Component-wise, the long way if that is how the angles lie; applied normalised.
TimedSequence HammerAnimator::C_Swing(Quat armTo, Quat hammerTo, float duration) {
  const SceneObject* arm = hammerArmPivot.Get();
  const SceneObject* hammer = hammerPivot.Get();
  const Quat armFrom = arm ? arm->localRotation() : Quat::Identity();
  const Quat hammerFrom = hammer ? hammer->localRotation() : Quat::Identity();
  const double start = world().time();
  while (world().time() < start + duration) {
    const float t = static_cast<float>((world().time() - start) / duration);
    if (SceneObject* a = hammerArmPivot.Get())
      a->SetLocalRotation(QuaternionExtension::Lerp(armFrom, armTo, t, false).Normalized());
    if (SceneObject* h = hammerPivot.Get())
      h->SetLocalRotation(QuaternionExtension::Lerp(hammerFrom, hammerTo, t, false).Normalized());
    co_await NextFrame();
  }
}

}  // namespace hd
