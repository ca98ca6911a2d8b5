#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/AudioClip.h"

namespace hd::synth {

// Building blocks of the synthesised sounds: a float buffer that voices are
// added into, then scaled to a peak and turned into a clip.
constexpr int kRate = 22050;

enum class Wave { Sine, Triangle, Square, Saw };  // band-limited: no harmonic above Nyquist

// While a recipe key is being taken (RecipeKey below), the building blocks
// only fold their numbers into it and make no samples.
uint64_t* Recording();
void Fold(uint64_t& key, const void* bytes, size_t size);
template <class T>
void Fold(uint64_t& key, const T& value) {
  Fold(key, &value, sizeof(value));
}

struct Buffer {
  std::vector<float> s;
  bool wrap = false;  // loops: what runs past the end comes in again at the start
  explicit Buffer(float seconds, bool loop = false)
      : s(Recording() ? 0 : static_cast<size_t>(seconds * kRate + 0.5f), 0.0f), wrap(loop) {
    if (uint64_t* key = Recording()) {
      Fold(*key, seconds);
      Fold(*key, loop);
    }
  }
  void Add(long i, float v) {
    const long n = static_cast<long>(s.size());
    if (wrap) i = ((i % n) + n) % n;
    if (i >= 0 && i < n) s[static_cast<size_t>(i)] += v;
  }
};

struct Tone {
  float start = 0, duration = 0.2f;
  float fromHz = 440, toHz = 440;  // glides exponentially over the duration
  float amplitude = 1;
  float attack = 0.003f, decay = 0.1f;  // linear rise, then exponential fall (time constant)
  Wave wave = Wave::Sine;
  float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
  bool held = false;                      // steady level with no fade: loops, where the end meets the start
};

struct Noise {
  float start = 0, duration = 0.1f;
  float amplitude = 1;
  float attack = 0.002f, decay = 0.05f;
  float lowpassFromHz = 8000, lowpassToHz = 8000;  // one-pole, may sweep
  float highpassHz = 0;
  bool held = false;  // steady and periodic over the buffer: loops
};

void AddTone(Buffer& b, const Tone& t);
void AddNoise(Buffer& b, const Noise& n, uint32_t seed);
// A bell: partials at the given ratios of the base, higher ones fading faster.
void AddBell(Buffer& b, float start, float hz, float amplitude, float decay, const std::vector<float>& ratios);
float MidiHz(int note);
// Scales the loudest sample to `peak` (0..1) and makes a clip.
AudioClip ToClip(std::string name, const Buffer& b, float peak);

// Runs `make` with no samples made, every number the recipes pass to the
// building blocks folded into one key (with the version of the blocks' own
// arithmetic): the same key, the same samples.
template <class F>
uint64_t RecipeKey(F&& make);
uint64_t BeginRecipeKey();
uint64_t EndRecipeKey();
template <class F>
uint64_t RecipeKey(F&& make) {
  BeginRecipeKey();
  make();
  return EndRecipeKey();
}

}  // namespace hd::synth
