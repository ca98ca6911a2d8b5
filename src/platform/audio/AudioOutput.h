#pragma once
#include <memory>

#include "core/AudioClip.h"

namespace hd {

// A sound device: voices that play whole clips. Only the audio service talks
// to it; every call comes from the main thread.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Makes the clip ready to play, so the first play of a long clip costs no upload.
  virtual void Prepare(const std::shared_ptr<const AudioClip>& clip) = 0;
  // A voice playing the clip from its start; -1 when the device has none free.
  virtual int Start(const std::shared_ptr<const AudioClip>& clip, float gain, float pitch, bool loop) = 0;
  virtual void Set(int voice, float gain, float pitch, bool loop) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  // Silences the voice and gives it back.
  virtual void Stop(int voice) = 0;
};

// The default sound device, or null when it cannot be opened (one info line
// says so and the game runs silent).
std::unique_ptr<AudioOutput> OpenSoundDevice();

}  // namespace hd
