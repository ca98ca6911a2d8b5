#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/AudioClip.h"
#include "core/Ref.h"
#include "core/SoundPlayer.h"
#include "core/World.h"

namespace hd {

class AudioOutput;  // the sound device side, private to the audio platform

// The sound service: clips by name, output groups with their own volume, and
// the mixer clock that moves every sounding player on. It always keeps the
// players' state; a sound device, when there is one, only makes it heard, so
// a machine without one runs the same game in silence.
class Audio final : public WorldSystem {
 public:
  static constexpr std::string_view kMaster = "Master";

  // withDevice: open the default sound device (no device: one info line, silent).
  explicit Audio(bool withDevice);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  bool hasDevice() const { return output_ != nullptr; }

  // --- clips
  // Adds or replaces the clip of its name; players sounding keep the old one.
  void AddClip(AudioClip clip);
  std::shared_ptr<const AudioClip> FindClip(std::string_view name) const;
  std::vector<std::string> ClipNames() const;

  // --- output groups: "Master" and groups that feed it ("SFX", "Music" to
  // begin with). A player's level is its volume x its group x Master.
  void SetGroupVolume(std::string_view group, float volume);  // makes the group if new
  float GroupVolume(std::string_view group) const;            // 1 for an unknown group
  bool HasGroup(std::string_view group) const;

  // What the player sends to the output now: 0 when muted, stopped or paused.
  float OutputGain(const SoundPlayer& player) const;
  // Players sounding or paused.
  size_t activeCount() const { return voices_.size(); }

  // The mixer clock runs first in the frame, over the time since the last one.
  void PollInput(World& world) override;

 private:
  friend class SoundPlayer;
  struct Voice {
    Ref<SoundPlayer> player;
    int output = -1;  // the device's voice, -1 when silent
    float sentGain = -1, sentPitch = -1;
    bool sentLoop = false, sentPaused = false;
  };
  struct Group {
    std::string name;
    float volume = 1;
  };

  void Start(SoundPlayer& player);
  void Stop(SoundPlayer& player);
  void SetPaused(SoundPlayer& player, bool paused);
  Voice* FindVoice(const SoundPlayer& player);
  void Release(Voice& voice);
  void Sync(Voice& voice, const SoundPlayer& player, bool appPaused);
  const Group* FindGroup(std::string_view name) const;
  float GroupGain(const SoundPlayer& player) const;

  std::unique_ptr<AudioOutput> output_;
  std::vector<std::shared_ptr<const AudioClip>> clips_;
  std::vector<Group> groups_;
  std::vector<Voice> voices_;
  mutable std::unordered_set<std::string> warned_;  // names already warned about
  bool appPaused_ = false;
};

}  // namespace hd
