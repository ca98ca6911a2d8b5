/*
 * Speeds up the machine's animation for a set time while a timer image runs down. Perform starts
 * one sequence, which raises the shared running flag, applies the speed and then waits frame by
 * frame. EndBoost undoes these steps, called by the sequence when time is up or by OnDisable
 * before that.
 */
#include "worldskills/HighDigSkill.h"

#include "core/AnimationController.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/UiImage.h"
#include "core/World.h"
#include "worldskills/SkillEffects.h"

namespace hd {

HD_COMPONENT(HighDigSkill, Skill) {
  type.Field("playerTransform", &HighDigSkill::playerTransform)
      .Field("skillTimerObject", &HighDigSkill::skillTimerObject)
      .Field("skillTimerImage", &HighDigSkill::skillTimerImage)
      .Field("speedBoostSFX", &HighDigSkill::speedBoostSFX);
}

AnimationController* HighDigSkill::MachineAnimator() const {
  const SceneObject* player = playerTransform.Get();
  return player ? player->GetComponentInChildren<AnimationController>() : nullptr;
}

void HighDigSkill::Perform() {
  if (skill_effects::SkillRunning()) return;
  StartSequence(C_Performing());
}

TimedSequence HighDigSkill::C_Performing() {
  skill_effects::PlaySFX(speedBoostSFX);
  skill_effects::SetRunning(true);
  boosting_ = true;
  if (AnimationController* animator = MachineAnimator()) animator->speed = kBoostSpeed;
  if (SceneObject* timer = skillTimerObject.Get()) timer->SetActive(true);
  const double start = world().time();
  while (world().time() < start + skillDuration) {
    // With 2 of 8 seconds gone the fill is 0.75. A skillDuration of 0 never enters the loop, so it
    // is not divided by.
    if (UiImage* fill = skillTimerImage.Get())
      fill->SetFillAmount(1 - static_cast<float>((world().time() - start) / skillDuration));
    co_await NextFrame();
  }
  EndBoost();
}

void HighDigSkill::EndBoost() {
  boosting_ = false;
  if (SceneObject* timer = skillTimerObject.Get()) timer->SetActive(false);
  // Back to 1, not to what the controller had before.
  if (AnimationController* animator = MachineAnimator()) animator->speed = 1;
  skill_effects::SetRunning(false);
}

void HighDigSkill::OnDisable() {
  // Without this test, disabling an idle skill would lower a running flag that another skill had
  // raised.
  if (boosting_) EndBoost();
}

}  // namespace hd
