#include "core/SoundPlayer.h"

#include "core/Audio.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {
namespace {

// The service of the player's world; null in a bare world or off-scene.
Audio* AudioOf(const Component& c) {
  World* w = c.object() ? c.object()->world() : World::Current();
  return w ? w->Get<Audio>() : nullptr;
}

}  // namespace

HD_COMPONENT(SoundPlayer, Component) {
  type.Field("clip", &SoundPlayer::clip)
      .Field("volume", &SoundPlayer::volume)
      .Field("pitch", &SoundPlayer::pitch)
      .Field("outputGroup", &SoundPlayer::outputGroup)
      .Field("mute", &SoundPlayer::mute)
      .Field("loop", &SoundPlayer::loop)
      .Field("playOnAwake", &SoundPlayer::playOnAwake)
      .Method("Play", &SoundPlayer::Play)
      .Method("Stop", &SoundPlayer::Stop)
      .Method("Pause", &SoundPlayer::Pause)
      .Method("Resume", &SoundPlayer::Resume);
}

void SoundPlayer::Play() {
  // Checked on the object rather than isActiveAndEnabled so that a behaviour's
  // Awake may start a player whose own OnEnable has not run yet.
  if (!enabled() || !object() || !object()->activeInHierarchy()) return;
  if (Audio* audio = AudioOf(*this)) {
    audio->Start(*this);
    return;
  }
  playing_ = true;
  paused_ = false;
  position_ = 0;
}

void SoundPlayer::Stop() {
  if (Audio* audio = AudioOf(*this)) {
    audio->Stop(*this);
    return;
  }
  playing_ = paused_ = false;
  position_ = 0;
  current_.reset();
}

void SoundPlayer::Pause() {
  if (!playing_) return;
  if (Audio* audio = AudioOf(*this))
    audio->SetPaused(*this, true);
  else
    paused_ = true;
}

void SoundPlayer::Resume() {
  if (!isPaused()) return;
  if (Audio* audio = AudioOf(*this))
    audio->SetPaused(*this, false);
  else
    paused_ = false;
}

void SoundPlayer::OnEnable() {
  if (playOnAwake) Play();
}

// A switched-off player falls silent; it starts over when it comes back.
void SoundPlayer::OnDisable() { Stop(); }

void SoundPlayer::OnDestroy() { Stop(); }

}  // namespace hd
