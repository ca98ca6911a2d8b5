/*
 * Starts, pauses and resumes one sound player to match a stored choice, and keeps the button
 * sprite in step with it. Start reads the choice, taking music as on when nothing is stored, and
 * ToggleMusic flips it and writes it back.
 */
#include "shell/MusicManager.h"

#include "core/SoundPlayer.h"
#include "core/UiImage.h"
#include "core/World.h"
#include "shell/PlayerPrefKeys.h"

namespace hd {

HD_COMPONENT(MusicManager, Behaviour) {
  type.Field("muteIMG", &MusicManager::muteIMG)
      .Field("unmuteIMG", &MusicManager::unmuteIMG)
      .Field("musicIMG", &MusicManager::musicIMG)
      .Field("musicAudioSource", &MusicManager::musicAudioSource)
      .Method("ToggleMusic", &MusicManager::ToggleMusic);
}

void MusicManager::ShowSprite(const std::string& sprite) {
  if (UiImage* image = musicIMG.Get()) image->SetSprite(sprite);
}

void MusicManager::Start() {
  isOn = world().prefs().Get(PlayerPrefKeys::MusicState, 1) == 1;
  if (isOn) {
    if (SoundPlayer* music = musicAudioSource.Get()) music->Play();
    ShowSprite(muteIMG);
  } else {
    // The player is not started here, so the first switch to on normally finds it neither playing
    // nor paused and calls Play.
    ShowSprite(unmuteIMG);
  }
}

void MusicManager::ToggleMusic() {
  const bool wasOn = isOn;
  isOn = !isOn;
  // This may be null; the flag, the sprite and the stored choice change all the same.
  SoundPlayer* music = musicAudioSource.Get();
  if (wasOn) {
    ShowSprite(unmuteIMG);
    if (music) music->Pause();
  } else {
    ShowSprite(muteIMG);
    // A player held by the pause goes on from where it was; one that never
    // started (or was stopped) starts from the top.
    if (music) {
      if (music->isPlaying() || music->isPaused()) {
        music->Resume();
      } else {
        music->Play();
      }
    }
  }
  world().prefs().Set(PlayerPrefKeys::MusicState, isOn ? 1 : 0);
}

}  // namespace hd
