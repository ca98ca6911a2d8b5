/*
 * Holds the dispatcher's running flag up for skillDuration seconds and does nothing else. Perform,
 * C_Running and OnDisable share running_, which tells that this skill raised the flag, so that
 * switching off clears it only then.
 */
#include "skills/PlaceholderSkill.h"

#include "core/TypeRegistry.h"
#include "skills/SkillListener.h"

namespace hd {

HD_COMPONENT(PlaceholderSkill, Skill) {}

void PlaceholderSkill::Perform() {
  SkillListener* listener = SkillListener::instance.Get();
  if (!listener || listener->IsPerformingSkill()) return;
  listener->SwitchListnerState(false);
  running_ = true;
  StartSequence(C_Running());
}

TimedSequence PlaceholderSkill::C_Running() {
  co_await WaitSeconds(skillDuration);
  running_ = false;
  if (SkillListener* listener = SkillListener::instance.Get()) listener->SwitchListnerState(true);
}

void PlaceholderSkill::OnDisable() {
  // Switching off ends the sequence; the flag must not stay raised for good.
  if (!running_) return;
  running_ = false;
  if (SkillListener* listener = SkillListener::instance.Get()) listener->SwitchListnerState(true);
}

}  // namespace hd
