// The sound device through OpenAL. Clips are uploaded whole into buffers (the
// longest, the music loop, is well under a megabyte), and each sounding
// player holds one source. Every sound is 2D: sources sit on the listener.
#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "core/Log.h"
#include "platform/audio/AudioOutput.h"

namespace hd {
namespace {

// Enough for the effect pool, the engine sounds and the music together.
constexpr size_t kMaxVoices = 32;

// A voice is an index into sources_, and that vector never shrinks, so a number returned by Start
// stays valid for the life of the object. Sources are created on demand and handed round through
// free_; buffers, one per clip, stay until the destructor.
class OpenAlOutput final : public AudioOutput {
 public:
  OpenAlOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    sources_.reserve(kMaxVoices);
    free_.reserve(kMaxVoices);
  }

  ~OpenAlOutput() override {
    Bind();
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (ALuint s : sources_) alSourceStop(s);
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (auto& entry : buffers_) alDeleteBuffers(1, &entry.second.buffer);
    // A context must not be current when it is destroyed. Another output's context is left current
    // if Bind could not switch to this one.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  // Uploads ahead of time, so that a later Start finds the buffer in buffers_ and has no samples
  // to copy.
  void Prepare(const std::shared_ptr<const AudioClip>& clip) override {
    Bind();
    BufferOf(clip);
  }

  // Returns -1 when the clip has no usable buffer or all 32 voices are taken. The buffer is looked
  // up first, so a refused clip uses up no voice.
  int Start(const std::shared_ptr<const AudioClip>& clip, float gain, float pitch, bool loop) override {
    Bind();
    ALuint buffer = BufferOf(clip);
    if (!buffer) return -1;
    int voice = TakeVoice();
    if (voice < 0) return -1;
    ALuint s = sources_[static_cast<size_t>(voice)];
    // A source accepts a new buffer only while it is initial or stopped; Stop leaves reused ones
    // in that state.
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, pitch);
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(s);
    return voice;
  }

  void Set(int voice, float gain, float pitch, bool loop) override {
    if (!Valid(voice)) return;
    Bind();
    ALuint s = sources_[static_cast<size_t>(voice)];
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, pitch);
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  void SetPaused(int voice, bool paused) override {
    if (!Valid(voice)) return;
    Bind();
    ALuint s = sources_[static_cast<size_t>(voice)];
    if (paused) {
      alSourcePause(s);
    } else {
      ALint state = AL_STOPPED;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      // Playing a source that already plays would start it over, and playing a stopped one would
      // repeat a finished clip, so just a paused one is resumed.
      if (state == AL_PAUSED) alSourcePlay(s);
    }
  }

  // A clip that ends by itself keeps its voice until this call, so every successful Start needs
  // one Stop. After it the number may be given to another player, and the old holder must drop it.
  void Stop(int voice) override {
    if (!Valid(voice)) return;
    Bind();
    ALuint s = sources_[static_cast<size_t>(voice)];
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    free_.push_back(voice);
  }

 private:
  struct Buffered {
    std::shared_ptr<const AudioClip> clip;  // keeps the address from being reused
    ALuint buffer = 0;
  };

  // Another world's device may have been made current since (tests make several).
  void Bind() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  // Also turns away the -1 of a failed Start, so callers may pass it on unchecked.
  bool Valid(int voice) const { return voice >= 0 && static_cast<size_t>(voice) < sources_.size(); }

  // Finds the clip's buffer by its address, or uploads it on first use. Returns 0 for a null or
  // empty clip, a rate of zero or less, or a refused upload.
  ALuint BufferOf(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.buffer;
    ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    ALuint buffer = 0;
    // Clears any error left by earlier calls, which would otherwise be blamed on this clip.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
                 clip->sampleRate);
    if (ALenum err = alGetError(); err != AL_NO_ERROR) {
      Log::Warning("sound: the device refused clip '" + clip->name + "' (OpenAL error " + std::to_string(err) +
                   "); it plays silent");
      if (buffer) alDeleteBuffers(1, &buffer);
      // The refusal is remembered as buffer 0, so later calls return at the lookup and the warning
      // is logged once per clip.
      buffers_[clip.get()] = {clip, 0};
      return 0;
    }
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
  }

  // Takes the most recently freed voice first and creates a source when none is free. Returns -1
  // at the limit or when the device will give no more.
  int TakeVoice() {
    if (!free_.empty()) {
      int v = free_.back();
      free_.pop_back();
      return v;
    }
    if (sources_.size() >= kMaxVoices) return -1;
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return -1;
    sources_.push_back(s);
    return static_cast<int>(sources_.size() - 1);
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<ALuint> sources_;
  std::vector<int> free_;
  std::unordered_map<const AudioClip*, Buffered> buffers_;
};

}  // namespace

// Opens the default device. The returned object owns device and context and closes both; a null
// return means nothing was left open.
std::unique_ptr<AudioOutput> OpenSoundDevice() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Info("sound: no output device could be opened; the game runs silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    Log::Info("sound: the output device gave no context; the game runs silent");
    alcCloseDevice(device);
    return nullptr;
  }
  alcMakeContextCurrent(context);
  return std::make_unique<OpenAlOutput>(device, context);
}

}  // namespace hd
