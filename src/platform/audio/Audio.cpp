/*
 * Keeps the clip library, the volume groups and one voice for each started player, and mirrors the
 * voices to a sound device when there is one. Start, Stop and SetPaused change the player and its
 * voice at once, while PollInput moves positions, ends finished sounds and passes on changed
 * settings through Sync. Play positions are computed here rather than read from the device, so
 * sounds also advance and end without one.
 */
#include "core/Audio.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Mathf.h"
#include "platform/audio/AudioOutput.h"

namespace hd {
namespace {

// The device takes any pitch above 0; a pitch of 0 or less would never end a
// clip, so it is kept to a slow but moving rate. The top keeps a mistyped
// value from turning a sound into a click.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;

// Both the device and the position clock use this clamped value, which keeps them in step: a pitch
// of 0 runs at 0.01 in both.
float EffectivePitch(const SoundPlayer& p) { return Mathf::Clamp(p.pitch, kMinPitch, kMaxPitch); }

}  // namespace

Audio::Audio(bool withDevice) {
  // The master group must stay first, because GroupGain reads it as groups_[0].
  groups_ = {{std::string(kMaster), 1}, {"SFX", 1}, {"Music", 1}};
  voices_.reserve(64);
  if (withDevice) output_ = OpenSoundDevice();
}

Audio::~Audio() {
  // The voices are given back before the device goes, since Release needs it to stop them.
  for (Voice& v : voices_) Release(v);
  voices_.clear();
  output_.reset();
}

// ---------------------------------------------------------------- clips

void Audio::AddClip(AudioClip clip) {
  auto shared = std::make_shared<const AudioClip>(std::move(clip));
  if (output_) output_->Prepare(shared);
  for (auto& c : clips_)
    if (c->name == shared->name) {
      // Replacing a clip does not disturb players already on the old one: they share ownership of
      // it until they stop or start again.
      c = std::move(shared);
      return;
    }
  clips_.push_back(std::move(shared));
}

std::shared_ptr<const AudioClip> Audio::FindClip(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name == name) return c;
  return nullptr;
}

std::vector<std::string> Audio::ClipNames() const {
  std::vector<std::string> out;
  out.reserve(clips_.size());
  for (const auto& c : clips_) out.push_back(c->name);
  return out;
}

// ---------------------------------------------------------------- groups

const Audio::Group* Audio::FindGroup(std::string_view name) const {
  for (const Group& g : groups_)
    if (g.name == name) return &g;
  return nullptr;
}

void Audio::SetGroupVolume(std::string_view group, float volume) {
  volume = Mathf::Clamp01(volume);
  for (Group& g : groups_)
    if (g.name == group) {
      g.volume = volume;
      return;
    }
  // Setting the volume of an unknown group creates it, after which HasGroup finds it and Start no
  // longer warns about it.
  groups_.push_back({std::string(group), volume});
}

float Audio::GroupVolume(std::string_view group) const {
  const Group* g = FindGroup(group);
  return g ? g->volume : 1.0f;
}

bool Audio::HasGroup(std::string_view group) const { return FindGroup(group) != nullptr; }

float Audio::GroupGain(const SoundPlayer& player) const {
  const float master = groups_[0].volume;
  // Master is applied once: at 0.8 a player on it gets 0.8, not 0.64. A player on a group at 0.5
  // gets 0.4.
  if (player.outputGroup.empty() || player.outputGroup == kMaster) return master;
  // An unknown group plays on the default output (Start warns about it once).
  const Group* g = FindGroup(player.outputGroup);
  return g ? g->volume * master : master;
}

float Audio::OutputGain(const SoundPlayer& player) const {
  if (!player.isPlaying() || player.mute || appPaused_) return 0.0f;
  return Mathf::Clamp01(player.volume) * GroupGain(player);
}

// ---------------------------------------------------------------- players

Audio::Voice* Audio::FindVoice(const SoundPlayer& player) {
  // The pointer holds only until voices_ is next changed.
  for (Voice& v : voices_)
    if (v.player.Get() == &player) return &v;
  return nullptr;
}

void Audio::Release(Voice& voice) {
  if (output_ && voice.output >= 0) output_->Stop(voice.output);
  // Marks the device voice as gone, so a second Release does nothing; the entry itself stays in
  // voices_.
  voice.output = -1;
}

void Audio::Start(SoundPlayer& player) {
  std::shared_ptr<const AudioClip> clip = FindClip(player.clip);
  if (!clip) {
    // A missing clip also ends whatever the player was playing before.
    Stop(player);
    if (!player.clip.empty() && warned_.insert("clip:" + player.clip).second) {
      const std::string where = player.object() ? player.object()->name : std::string("?");
      Log::Warning("sound: no clip '" + player.clip + "' (player on '" + where + "'); nothing plays");
    }
    return;
  }
  if (!player.outputGroup.empty() && !HasGroup(player.outputGroup) &&
      warned_.insert("group:" + player.outputGroup).second)
    Log::Warning("sound: no output group '" + player.outputGroup + "'; playing on " + std::string(kMaster));
  // The player's state is set before the gain is worked out, because OutputGain gives 0 for a
  // player that is not playing.
  player.current_ = std::move(clip);
  player.position_ = 0;
  player.playing_ = true;
  player.paused_ = false;

  Voice* v = FindVoice(player);
  if (!v) {
    voices_.push_back({});
    v = &voices_.back();
    v->player = &player;
  }
  // A restarted player reuses its entry, so its earlier device voice must be stopped before output
  // is overwritten.
  Release(*v);
  if (output_) {
    v->sentGain = OutputGain(player);
    v->sentPitch = EffectivePitch(player);
    v->sentLoop = player.loop;
    v->sentPaused = false;
    // When the device has no free voice this is -1; the entry stays and its position still
    // advances, silently.
    v->output = output_->Start(player.current_, v->sentGain, v->sentPitch, v->sentLoop);
  }
}

void Audio::Stop(SoundPlayer& player) {
  player.playing_ = false;
  player.paused_ = false;
  player.position_ = 0;
  player.current_.reset();
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].player.Get() != &player) continue;
    Release(voices_[i]);
    // The last voice fills the gap, so the order of voices_ is not kept.
    voices_[i] = std::move(voices_.back());
    voices_.pop_back();
    return;
  }
}

void Audio::SetPaused(SoundPlayer& player, bool paused) {
  if (!player.playing_) return;
  player.paused_ = paused;
  if (Voice* v = FindVoice(player)) Sync(*v, player, appPaused_);
}

// Compares with the values last sent and calls the device only when something differs.
void Audio::Sync(Voice& v, const SoundPlayer& player, bool appPaused) {
  if (!output_ || v.output < 0) return;
  const bool paused = player.paused_ || appPaused;
  if (paused != v.sentPaused) {
    output_->SetPaused(v.output, paused);
    v.sentPaused = paused;
  }
  const float gain = OutputGain(player);
  const float pitch = EffectivePitch(player);
  if (gain != v.sentGain || pitch != v.sentPitch || player.loop != v.sentLoop) {
    output_->Set(v.output, gain, pitch, player.loop);
    v.sentGain = gain;
    v.sentPitch = pitch;
    v.sentLoop = player.loop;
  }
}

void Audio::PollInput(World& world) {
  // Sounds run on the unscaled clock: slowing the game does not slow them. An
  // application pause holds them all where they are.
  const double dt = world.unscaledDeltaTime();
  appPaused_ = world.paused();
  size_t i = 0;
  while (i < voices_.size()) {
    Voice& v = voices_[i];
    SoundPlayer* p = v.player.Get();
    bool ended = !p || !p->playing_;
    if (!ended && !p->paused_ && !appPaused_) {
      const double length = p->current_ ? p->current_->length() : 0.0;
      // Half a second at pitch 2 moves the position by one second of the clip.
      p->position_ += dt * EffectivePitch(*p);
      if (p->position_ >= length) {
        if (p->loop && length > 0) {
          // Keeps the overshoot so the loop stays in time: position 4.5 in a two-second clip
          // becomes 0.5. A clip of zero length ends instead, even when looping.
          p->position_ = std::fmod(p->position_, length);
        } else {
          p->playing_ = false;
          p->paused_ = false;
          p->position_ = 0;
          p->current_.reset();
          ended = true;
        }
      }
    }
    if (ended) {
      Release(v);
      v = std::move(voices_.back());
      voices_.pop_back();
      // The index stays put because the voice moved into this slot has not had its turn yet.
      continue;
    }
    Sync(v, *p, appPaused_);
    ++i;
  }
}

}  // namespace hd
