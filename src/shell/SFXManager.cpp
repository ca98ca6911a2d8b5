/*
 * Plays effects on a pool of sound players used in rotation. Both PlayClip overloads return early
 * when muted or given no clip, then take the next player and set it up before starting it. Start
 * and ToggleSFX change the mute state through SetMute, which keeps the store, the players, the
 * button and the event's listeners in step. The first live manager claims Instance in Awake, and a
 * later one removes itself.
 */
#include "shell/SFXManager.h"

#include "core/SceneObject.h"
#include "core/SoundPlayer.h"
#include "core/TypeRegistry.h"
#include "core/UiImage.h"
#include "core/World.h"
#include "shell/PlayerPrefKeys.h"

namespace hd {

HD_RECORD(SFXClip) {
  type.Field("clips", &SFXClip::clips)
      .Field("volume", &SFXClip::volume)
      .Field("pitch", &SFXClip::pitch)
      .Field("audioMixer", &SFXClip::audioMixer);
}

HD_COMPONENT(SFXManager, Behaviour) {
  type.Field("Sources", &SFXManager::Sources)
      .Field("muteSprite", &SFXManager::muteSprite)
      .Field("unmuteSprite", &SFXManager::unmuteSprite)
      .Field("sfxBtnIMG", &SFXManager::sfxBtnIMG)
      .Field("dontDestroyOnLoad", &SFXManager::dontDestroyOnLoad)
      .Field("OnSFXStateChanged", &SFXManager::OnSFXStateChanged)
      .Method("ToggleSFX", &SFXManager::ToggleSFX)
      .Method("SetMute", &SFXManager::SetMute);
}

void SFXManager::Awake() {
  SFXManager* live = Instance.Get();
  if (live && live != this) {
    // The first manager's pool and mute state stay in force.
    object()->SetActive(false);
    world().Destroy(object());
    return;
  }
  Instance = this;
  if (dontDestroyOnLoad) {
    object()->SetParent(nullptr);
    world().MarkPersistent(object());
  }
}

// Going through SetMute applies the stored choice to the players and the button, and listeners get
// one event even if nothing changed.
void SFXManager::Start() { SetMute(world().prefs().Get(PlayerPrefKeys::SFXState, 1) != 1); }

SoundPlayer* SFXManager::TakeNextSource() {
  if (Sources.empty()) return nullptr;
  // The index is a public field and the pool is scene data, so an index outside the pool starts
  // over at 0.
  if (curAS < 0 || curAS >= static_cast<int>(Sources.size())) curAS = 0;
  SoundPlayer* player = Sources[static_cast<size_t>(curAS)].Get();
  // Moves on even if this slot held a gap, so the gap costs one effect and does not block the
  // rest. A pool of three goes 0, 1, 2, 0.
  curAS = (curAS + 1) % static_cast<int>(Sources.size());
  return player;
}

void SFXManager::PlayClip(const SFXClip& sfxClip) {
  if (sfxClip.clips.empty() || muted) return;
  // Draw in a fixed order so a seeded run always sounds the same.
  Random& random = world().random();
  const float volume = random.Range(sfxClip.volume.x, sfxClip.volume.y);
  const float pitch = random.Range(sfxClip.pitch.x, sfxClip.pitch.y);
  const int k = random.Range(0, static_cast<int>(sfxClip.clips.size()) - 1);
  // Taken after the draws, so a missing player does not change how many random numbers an effect
  // uses.
  SoundPlayer* player = TakeNextSource();
  if (!player) return;
  player->volume = volume;
  player->pitch = pitch;
  player->outputGroup = sfxClip.audioMixer;
  player->clip = sfxClip.clips[static_cast<size_t>(k)];
  // An empty name in the list can be drawn as well: it plays nothing but still uses up the
  // player's turn.
  if (!player->clip.empty()) player->Play();
}

void SFXManager::PlayClip(const std::string& clip, float volume) {
  if (clip.empty() || muted) return;
  SoundPlayer* player = TakeNextSource();
  if (!player) return;
  player->volume = volume;
  player->clip = clip;
  player->Play();
}

void SFXManager::SetMute(bool value) {
  muted = value;
  world().prefs().Set(PlayerPrefKeys::SFXState, muted ? 0 : 1);
  // The muted flag only stops new effects; muting the players silences those already sounding.
  for (const Ref<SoundPlayer>& source : Sources)
    if (SoundPlayer* player = source.Get()) player->mute = value;
  if (UiImage* image = sfxBtnIMG.Get()) image->SetSprite(muted ? muteSprite : unmuteSprite);
  OnSFXStateChanged.Raise(muted);
}

void SFXManager::ToggleSFX() { SetMute(!muted); }

}  // namespace hd
