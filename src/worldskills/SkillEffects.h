#pragma once
#include "shell/SFXClip.h"

namespace hd {

class SkillListener;

// Small steps the three skills share.
namespace skill_effects {

// Plays the clip on the scene's sound-effect player, if there is one.
void PlaySFX(const SFXClip& clip);
// The dispatcher, or null in a scene without one.
SkillListener* Listener();
// Whether some skill runs now; without a dispatcher none does.
bool SkillRunning();
// Raises (true) or clears (false) the dispatcher's running flag.
void SetRunning(bool running);

}  // namespace skill_effects
}  // namespace hd
