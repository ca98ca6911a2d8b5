#pragma once
#include <memory>
#include <string>

#include "core/AudioClip.h"
#include "core/Component.h"

namespace hd {

// Plays one clip at a time. Every field is scene data and may be changed at
// any time: volume, pitch, group and mute reach the output on the next frame;
// a new `clip` is used by the next Play.
//
// The play position runs on the unscaled clock times the pitch, so sounds are
// not slowed by the game's time scale. A clip that does not loop stops by
// itself once its length has passed. Without the audio service (a bare test
// world) a player keeps its flags but has no clock and never ends.
class SoundPlayer : public Component {
 public:
  std::string clip;         // a clip name known to the audio service
  float volume = 1;         // 0..1
  float pitch = 1;          // playback rate; kept above 0 when applied
  std::string outputGroup;  // "" is the default output ("Master")
  bool mute = false;        // silent, but the position still runs
  bool loop = false;
  // Starts playing whenever the player comes on. Off by default: every sound
  // of the game is started by code.
  bool playOnAwake = false;

  // From the start of `clip`, cutting off whatever was playing. Does nothing
  // on a switched-off player or when the clip is unknown (warned once).
  void Play();
  void Stop();
  // Holds the position; a paused player is not playing.
  void Pause();
  // Continues a paused sound from where it was held; does nothing otherwise.
  void Resume();

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  float time() const { return static_cast<float>(position_); }  // seconds into the clip

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Audio;
  std::shared_ptr<const AudioClip> current_;  // what Play took; kept while it sounds
  double position_ = 0;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace hd
