#pragma once
#include <cstdint>

#include "core/Component.h"
#include "core/Quat.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec3.h"
#include "util/EasingType.h"

namespace hd {

class SceneObject;

// Turns an object between the pose it starts in and a target pose, eased,
// when scene data calls GoToTargetRotation / GoToInitialRotation; with
// `loop` every finished move starts the opposite one. Moves are not
// exclusive: one started while another runs does not stop it, and both
// write the rotation until each ends.
class RotationEaseAnimation : public Behaviour {
 public:
  Ref<SceneObject> targetTransform;  // the object to turn
  Vec3 targetEuler;                  // degrees, as a local rotation
  float motionDuration = 0;          // seconds
  EasingType motionType;
  bool loop = false;
  Quat intialRotation;      // the local rotation when the scene started
  int32_t curRotation = 0;  // 1 while heading to the target pose, 0 while heading back

  void GoToTargetRotation();
  void GoToInitialRotation();

  void Start() override;

 private:
  TimedSequence C_Rotating(Quat targetRotation);
};

}  // namespace hd
