#pragma once
#include <string>

#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class SoundPlayer;
class UiImage;

// The background music: one player switched on and off by the player, the
// choice stored. Switching it off pauses the music where it is.
class MusicManager : public Behaviour {
 public:
  std::string muteIMG;    // on the music button while the music is on
  std::string unmuteIMG;  // on the music button while it is off
  Ref<UiImage> musicIMG;
  Ref<SoundPlayer> musicAudioSource;
  bool isOn = true;

  void ToggleMusic();

  void Start() override;

 private:
  void ShowSprite(const std::string& sprite);
};

}  // namespace hd
