/*
 * Makes sounds by adding tones and filtered noise into a float buffer, then scaling the result to
 * 16-bit samples. The same calls have a second mode: between BeginRecipeKey and EndRecipeKey they
 * fold their arguments into a key and return before making any samples. A recipe run in both modes
 * thus yields a key that stands for its samples, provided each number that shapes the sound is
 * folded. The mode and key are per thread, and one recording cannot be nested in another.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace hd::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kRelease = 0.005f;  // every voice fades out over its last 5 ms: no clicks

// Band-limited waves as sums of harmonics, stopping short of Nyquist.
float WaveAt(Wave wave, double phase, double hz) {
  // This is 9922.5 Hz. A square at 1319 Hz keeps harmonics 1, 3, 5 and 7 (9233 Hz) and drops the
  // 9th (11871 Hz).
  const double limit = 0.45 * kRate;
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(phase));
    case Wave::Square: {
      double v = 0;
      for (int k = 1; k <= 9 && k * hz < limit; k += 2) v += std::sin(k * phase) / k;
      return static_cast<float>(v * 4.0 / 3.14159265358979);
    }
    case Wave::Triangle: {
      double v = 0;
      // The sign alternates over the odd harmonics: plus for 1, minus for 3, plus for 5. All plus
      // would not give a triangle.
      for (int k = 1; k <= 9 && k * hz < limit; k += 2) v += ((k / 2) % 2 ? -1.0 : 1.0) * std::sin(k * phase) / (k * k);
      return static_cast<float>(v * 8.0 / (3.14159265358979 * 3.14159265358979));
    }
    case Wave::Saw: {
      double v = 0;
      for (int k = 1; k <= 8 && k * hz < limit; ++k) v += std::sin(k * phase) / k;
      return static_cast<float>(v * 2.0 / 3.14159265358979);
    }
  }
  return 0;
}

// The level climbs to 1 at `attack`, then falls to about 0.37 of itself every `decay` seconds, so
// decay must not be zero. An attack of 0 starts at full level.
float Envelope(float t, float duration, float attack, float decay) {
  float e = attack > 0 && t < attack ? t / attack : std::exp(-(t - std::max(attack, 0.0f)) / decay);
  const float left = duration - t;
  if (left < kRelease) e *= std::max(left, 0.0f) / kRelease;
  return e;
}

// The share of the gap to its input that a one-pole low-pass closes per sample: about 0.108 at 400
// Hz.
float OnePole(float hz) { return 1.0f - std::exp(static_cast<float>(-kTwoPi) * hz / kRate); }

// A xorshift step. Zero would stay zero for ever, so the state must start as something else.
uint32_t NextRandom(uint32_t& x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

}  // namespace

// Note 69 is 440 Hz and 12 notes double the pitch, so note 81 is 880 Hz.
float MidiHz(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

namespace {
// Bump when the arithmetic below changes what a recipe sounds like: cached
// clips made by the old arithmetic are then made again.
constexpr uint32_t kBlocksVersion = 1;
thread_local bool recording = false;
thread_local uint64_t recordKey = 0;

// Fields are folded one by one, since hashing the whole struct would take in padding bytes. A
// field added to Tone must be added here too, or changing it would leave the key as it was.
void FoldTone(uint64_t& key, const Tone& t) {
  for (float v : {t.start, t.duration, t.fromHz, t.toHz, t.amplitude, t.attack, t.decay, t.vibratoHz, t.vibratoDepth})
    Fold(key, v);
  Fold(key, static_cast<int>(t.wave));
  Fold(key, t.held);
}
}  // namespace

uint64_t* Recording() { return recording ? &recordKey : nullptr; }

void Fold(uint64_t& key, const void* bytes, size_t size) {
  // FNV-1a, 64 bits.
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) key = (key ^ p[i]) * 0x100000001b3ull;
}

uint64_t BeginRecipeKey() {
  recording = true;
  recordKey = 0xcbf29ce484222325ull;
  Fold(recordKey, kBlocksVersion);
  Fold(recordKey, kRate);
  return recordKey;
}

uint64_t EndRecipeKey() {
  recording = false;
  return recordKey;
}

void AddTone(Buffer& b, const Tone& t) {
  if (uint64_t* key = Recording()) {
    FoldTone(*key, t);
    return;
  }
  const long count = static_cast<long>(t.duration * kRate);
  const long first = static_cast<long>(t.start * kRate);
  // The factor per sample that reaches toHz after `count` steps: 220 to 880 Hz over 8820 samples
  // passes 440 Hz at sample 4410. When the two differ, both must be above zero.
  const double glide = t.toHz == t.fromHz ? 1.0 : std::pow(t.toHz / t.fromHz, 1.0 / std::max(count, 1L));
  double hz = t.fromHz;
  double phase = 0;
  for (long k = 0; k < count; ++k) {
    const float time = static_cast<float>(k) / kRate;
    double f = hz;
    // Vibrato bends f and leaves hz alone, so the glide does not drift with it.
    if (t.vibratoDepth > 0) f *= 1.0 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * time);
    const float env = t.held ? 1.0f : Envelope(time, t.duration, t.attack, t.decay);
    b.Add(first + k, t.amplitude * env * WaveAt(t.wave, phase, f));
    // Phase is summed step by step, because working it out from time and the current pitch would
    // make the wave jump as the pitch moves.
    phase += kTwoPi * f / kRate;
    hz *= glide;
  }
}

void AddNoise(Buffer& b, const Noise& n, uint32_t seed) {
  if (uint64_t* key = Recording()) {
    for (float v : {n.start, n.duration, n.amplitude, n.attack, n.decay, n.lowpassFromHz, n.lowpassToHz, n.highpassHz})
      Fold(*key, v);
    Fold(*key, n.held);
    Fold(*key, seed);
    return;
  }
  const long count = static_cast<long>(n.duration * kRate);
  const long first = static_cast<long>(n.start * kRate);
  // A seed of 0 would give the generator nothing but zeros, so a fixed value replaces it.
  uint32_t x = seed ? seed : 0x9E3779B9u;
  // A held noise repeats exactly once per buffer: the same values each pass,
  // with the filters run once round before anything is kept.
  const long period = n.held ? count : 0;
  std::vector<float> source;
  if (period > 0) {
    source.resize(static_cast<size_t>(period));
    for (float& v : source) v = static_cast<float>(NextRandom(x)) / 2147483648.0f - 1.0f;
  }
  float low = 0, highLow = 0;
  const float highCoef = n.highpassHz > 0 ? OnePole(n.highpassHz) : 0.0f;
  const long warm = period;
  // For held noise, k from -count to -1 is the warm-up pass. It leaves the filters as they stand
  // at the end of the loop, so the seam does not click.
  for (long k = -warm; k < count; ++k) {
    const long at = k < 0 ? k + count : k;
    const float time = static_cast<float>(at) / kRate;
    const float white =
        period > 0 ? source[static_cast<size_t>(at)] : static_cast<float>(NextRandom(x)) / 2147483648.0f - 1.0f;
    const float u = count > 1 ? static_cast<float>(at) / static_cast<float>(count - 1) : 0.0f;
    // The cutoff sweeps by ratio, not by difference: from 8000 to 500 Hz it is 2000 Hz halfway.
    // Both ends must be above zero.
    const float cutoff = n.lowpassFromHz * std::pow(n.lowpassToHz / n.lowpassFromHz, u);
    low += OnePole(cutoff) * (white - low);
    float v = low;
    if (highCoef > 0) {
      // The high-pass is the signal minus its own low-passed copy.
      highLow += highCoef * (v - highLow);
      v -= highLow;
    }
    if (k < 0) continue;
    const float env = n.held ? 1.0f : Envelope(time, n.duration, n.attack, n.decay);
    b.Add(first + k, n.amplitude * env * v);
  }
}

void AddBell(Buffer& b, float start, float hz, float amplitude, float decay, const std::vector<float>& ratios) {
  for (size_t i = 0; i < ratios.size(); ++i) {
    Tone t;
    t.start = start;
    t.fromHz = t.toHz = hz * ratios[i];
    // Level and decay depend on a partial's place in the list, not on its ratio, so the order of
    // `ratios` matters.
    t.amplitude = amplitude / (1.0f + static_cast<float>(i));
    t.attack = 0.002f;
    t.decay = decay / (1.0f + 0.7f * static_cast<float>(i));
    t.duration = std::min(t.decay * 6.0f, decay * 6.0f);
    AddTone(b, t);
  }
}

AudioClip ToClip(std::string name, const Buffer& b, float peak) {
  if (uint64_t* key = Recording()) {
    // The extra byte is the string's closing zero, which marks where the name ends.
    Fold(*key, name.data(), name.size() + 1);
    Fold(*key, peak);
    return AudioClip{std::move(name), kRate, 1, {}};
  }
  float loudest = 0;
  for (float v : b.s) loudest = std::max(loudest, std::fabs(v));
  // A silent buffer gets scale 0 instead of a division by zero. Otherwise amplitudes count only
  // relative to each other: with peak 0.9 the loudest sample becomes 29490.
  const float scale = loudest > 0 ? peak / loudest : 0.0f;
  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = kRate;
  clip.channels = 1;
  clip.samples.resize(b.s.size());
  for (size_t i = 0; i < b.s.size(); ++i)
    clip.samples[i] = static_cast<int16_t>(std::lround(std::clamp(b.s[i] * scale, -1.0f, 1.0f) * 32767.0f));
  return clip;
}

}  // namespace hd::synth
