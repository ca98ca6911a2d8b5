#include "util/RotationEaseAnimation.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "util/EasingEquations.h"

namespace hd {

HD_COMPONENT(RotationEaseAnimation, Behaviour) {
  type.Field("targetTransform", &RotationEaseAnimation::targetTransform)
      .Field("targetEuler", &RotationEaseAnimation::targetEuler)
      .Field("motionDuration", &RotationEaseAnimation::motionDuration)
      .Field("motionType", &RotationEaseAnimation::motionType)
      .Field("loop", &RotationEaseAnimation::loop)
      .Method("GoToTargetRotation", &RotationEaseAnimation::GoToTargetRotation)
      .Method("GoToInitialRotation", &RotationEaseAnimation::GoToInitialRotation);
}

void RotationEaseAnimation::Start() {
  if (const SceneObject* target = targetTransform.Get()) intialRotation = target->localRotation();
}

void RotationEaseAnimation::GoToTargetRotation() {
  curRotation = 1;
  StartSequence(C_Rotating(Quat::Euler(targetEuler)));
}

void RotationEaseAnimation::GoToInitialRotation() {
  curRotation = 0;
  StartSequence(C_Rotating(intialRotation));
}

TimedSequence RotationEaseAnimation::C_Rotating(Quat targetRotation) {
  const SceneObject* first = targetTransform.Get();
  // Nothing to turn (never set, or destroyed): no move, and so no loop either.
  if (!first) co_return;
  const double start = world().time();
  const Quat from = first->localRotation();
  bool tookAFrame = false;
  while (world().time() < start + motionDuration) {
    SceneObject* target = targetTransform.Get();
    if (!target) co_return;
    const float t = static_cast<float>((world().time() - start) / motionDuration);
    const float eased = EasingEquations::Evaluate(t, motionType.MotionType, motionType.easingEquationsParameters);
    target->SetLocalRotation(Quat::LerpUnclamped(from, targetRotation, eased));
    co_await NextFrame();
    tookAFrame = true;
  }
  SceneObject* target = targetTransform.Get();
  if (!target) co_return;
  target->SetLocalRotation(targetRotation);
  if (!loop) co_return;
  // A move of no time (a duration of 0 or less) ends in the frame it starts:
  // starting the next at once would start the one after it at once too,
  // without end. Such a loop turns once a frame instead.
  if (!tookAFrame) co_await NextFrame();
  if (curRotation == 1)
    GoToInitialRotation();
  else
    GoToTargetRotation();
}

}  // namespace hd
