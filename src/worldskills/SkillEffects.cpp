#include "worldskills/SkillEffects.h"

#include "shell/SFXManager.h"
#include "skills/SkillListener.h"

namespace hd::skill_effects {

void PlaySFX(const SFXClip& clip) {
  if (SFXManager* sfx = SFXManager::Instance.Get()) sfx->PlayClip(clip);
}

SkillListener* Listener() { return SkillListener::instance.Get(); }

bool SkillRunning() {
  const SkillListener* listener = Listener();
  return listener && listener->IsPerformingSkill();
}

void SetRunning(bool running) {
  // The dispatcher stops listening while a skill runs: false raises the flag.
  if (SkillListener* listener = Listener()) listener->SwitchListnerState(!running);
}

}  // namespace hd::skill_effects
