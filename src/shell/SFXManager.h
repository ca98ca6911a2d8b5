#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/GameEvent.h"
#include "core/Ref.h"
#include "shell/SFXClip.h"

namespace hd {

class SoundPlayer;
class UiImage;

// Plays every sound effect of the game on a fixed pool of sound players,
// handed out in turn: the oldest effect is cut off when more are asked for
// than there are players. Effects can be muted; the choice is stored.
class SFXManager : public Behaviour {
 public:
  using SFXClip = hd::SFXClip;
  using SFXChangedEvent = GameEvent<bool>;  // the new muted state

  static inline Ref<SFXManager> Instance;

  std::vector<Ref<SoundPlayer>> Sources;  // the pool; scene data
  std::string muteSprite;                 // on the sound button while muted
  std::string unmuteSprite;               // on the sound button while effects are on
  Ref<UiImage> sfxBtnIMG;
  bool dontDestroyOnLoad = false;
  SFXChangedEvent OnSFXStateChanged;
  int curAS = 0;  // the player to use next
  bool muted = false;

  // Plays one effect: a random clip of the record at a random volume and pitch.
  void PlayClip(const SFXClip& sfxClip);
  // Plays one clip at a volume; pitch and group stay as the player last had them.
  void PlayClip(const std::string& clip, float volume);
  void SetMute(bool value);
  void ToggleSFX();
  bool IsMuted() const { return muted; }

  void Awake() override;
  void Start() override;

 private:
  // The player for the next effect, or null when the pool is empty or holds a gap.
  SoundPlayer* TakeNextSource();
};

}  // namespace hd
