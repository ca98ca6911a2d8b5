#pragma once
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "shell/SFXClip.h"
#include "skills/Skill.h"

namespace hd {

class AnimationController;
class SceneObject;
class UiImage;

// A timed boost: for skillDuration seconds the machine's animations play at
// double speed, so the hammer strikes twice as often, and the dig loop
// charges no energy while this is the running skill. A timer display shows
// the time left as a fill that runs down.
class HighDigSkill : public Skill {
 public:
  static constexpr float kBoostSpeed = 2;

  Ref<SceneObject> playerTransform;   // the machine; its first animation controller is sped up
  Ref<SceneObject> skillTimerObject;  // shown only during the boost
  Ref<UiImage> skillTimerImage;       // its fill shows the time left
  SFXClip speedBoostSFX;

  void Perform() override;

  // A boost whose skill is switched off mid-way ends at once, as at its
  // end: otherwise the flag, the double speed and the free strikes stay.
  void OnDisable() override;

  bool Boosting() const { return boosting_; }

 private:
  TimedSequence C_Performing();
  void EndBoost();
  // Looked up at each use: an upgrade swaps the machine's model, and with
  // it the controller.
  AnimationController* MachineAnimator() const;

  bool boosting_ = false;
};

}  // namespace hd
