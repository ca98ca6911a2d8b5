#pragma once
#include "core/Component.h"
#include "core/Quat.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec3.h"

namespace hd {

class SceneObject;

// Swings the hammer and its arm by code, in and out, over and over while it
// is told that tiles are in range.
class HammerAnimator : public Behaviour {
 public:
  Ref<SceneObject> hammerPivot;
  Ref<SceneObject> hammerArmPivot;
  Vec3 hammerTargetRotation{160, 0, 0};      // degrees, the struck local rotation
  Vec3 hammerArmTargetRotation{-350, 0, 0};  // degrees: almost a full turn backward
  float inDuration = 0.2f;
  float outDuration = 0.5f;
  Quat hammerPivotInitialRotation;
  Quat hammerArmPivotInitialRotation;
  SequenceHandle inAndOutAnimatorEnumerator;
  bool tilesInRange = false;

  // True starts a cycle (once); false lets the running cycle finish and not repeat.
  void SetAnimation(bool value);

  // The rotation of a set of angles, each turn's half-angle taken as it is
  // (no folding into -180..180), so -350 degrees swings the long way.
  static Quat TargetRotation(const Vec3& angles);

  void Start() override;

 private:
  TimedSequence C_AnimateInAndOut();
  TimedSequence C_Swing(Quat armTo, Quat hammerTo, float duration);
};

}  // namespace hd
