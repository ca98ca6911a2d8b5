// A sound-effect manager with a pool of players large enough that the
// number of effects played can be read off its round-robin index.
#pragma once
#include "core/SoundPlayer.h"
#include "core/World.h"
#include "shell/SFXManager.h"

namespace hd::test {

struct SoundCounter {
  static constexpr int kPlayers = 64;
  SFXManager* sfx = nullptr;

  explicit SoundCounter(World& world) {
    SceneObject* root = world.CreateObject("SFX");
    sfx = root->AddComponent<SFXManager>();
    for (int i = 0; i < kPlayers; ++i) sfx->Sources.emplace_back(root->AddComponent<SoundPlayer>());
  }
  // Effects played so far (fewer than kPlayers).
  int Played() const { return sfx->curAS; }
};

inline SFXClip OneClip(const char* name = "collect") {
  SFXClip clip;
  clip.clips = {name};
  return clip;
}

}  // namespace hd::test
