/*
 * Plays one configured effect through the shared SFXManager, gated by its own mute flag, which
 * Start loads from the store and SetSFX writes back.
 */
#include "shell/IngameSFX.h"

#include "core/World.h"
#include "shell/PlayerPrefKeys.h"
#include "shell/SFXManager.h"

namespace hd {

HD_COMPONENT(IngameSFX, Behaviour) {
  type.Field("tempSFX", &IngameSFX::tempSFX)
      .Method("SetSFX", &IngameSFX::SetSFX)
      .Method("PlayTempSFX", &IngameSFX::PlayTempSFX);
}

void IngameSFX::Awake() { Instance = this; }

// A store without this entry reads as 1, so effects start unmuted.
void IngameSFX::Start() { muted = world().prefs().Get(PlayerPrefKeys::SFXState, 1) != 1; }

void IngameSFX::SetSFX(bool mute) {
  muted = mute;
  world().prefs().Set(PlayerPrefKeys::SFXState, muted ? 0 : 1);
}

void IngameSFX::PlayTempSFX() {
  if (muted) return;
  if (SFXManager* sfx = SFXManager::Instance.Get()) sfx->PlayClip(tempSFX);
}

}  // namespace hd
