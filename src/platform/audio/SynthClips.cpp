// The recipes of the game's sounds. Each is a handful of tones and noise
// bursts; the numbers were tuned by ear.
#include "platform/audio/SynthClips.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/audio/SoundCache.h"
#include "platform/audio/Synth.h"

namespace hd {
namespace {

using namespace synth;

Tone T(float start, float duration, float fromHz, float toHz, float amplitude, float decay, Wave wave = Wave::Sine) {
  Tone t;
  t.start = start;
  t.duration = duration;
  t.fromHz = fromHz;
  t.toHz = toHz;
  t.amplitude = amplitude;
  t.decay = decay;
  t.wave = wave;
  return t;
}

Noise N(float start, float duration, float amplitude, float decay, float lowFrom, float lowTo, float high = 0) {
  Noise n;
  n.start = start;
  n.duration = duration;
  n.amplitude = amplitude;
  n.decay = decay;
  n.lowpassFromHz = lowFrom;
  n.lowpassToHz = lowTo;
  n.highpassHz = high;
  return n;
}

// A short run of notes, each starting `step` after the last.
void Arpeggio(Buffer& b, float start, float step, std::initializer_list<float> hz, float duration, float decay,
              float amplitude, Wave wave) {
  float at = start;
  for (float f : hz) {
    AddTone(b, T(at, duration, f, f, amplitude, decay, wave));
    at += step;
  }
}

AudioClip Dig() {  // the hammer meeting rock: a heavy thud with grit
  Buffer b(0.3f);
  AddTone(b, T(0, 0.28f, 110, 42, 1.0f, 0.07f));
  AddNoise(b, N(0, 0.1f, 0.55f, 0.025f, 1800, 500), 11);
  AddNoise(b, N(0, 0.012f, 0.3f, 0.003f, 8000, 8000, 2500), 12);
  return ToClip("dig", b, 0.9f);
}

AudioClip TileHit() {
  Buffer b(0.2f);
  AddTone(b, T(0, 0.16f, 190, 95, 0.7f, 0.04f));
  AddNoise(b, N(0, 0.14f, 0.7f, 0.03f, 3200, 1200, 500), 21);
  return ToClip("tile_hit", b, 0.8f);
}

AudioClip TileBreak() {  // a layer crumbling: a spray of small grains over a low drop
  Buffer b(0.55f);
  AddTone(b, T(0, 0.35f, 95, 45, 0.6f, 0.1f));
  uint32_t seed = 31;
  for (int k = 0; k < 10; ++k) {
    const float start = 0.03f * static_cast<float>(k) + 0.011f * static_cast<float>((k * 7) % 3);
    AddNoise(b, N(start, 0.09f, 1.0f - static_cast<float>(k) / 12.0f, 0.02f, 2600, 900, 200), seed++);
  }
  return ToClip("tile_break", b, 0.85f);
}

AudioClip GateHit() {  // a hollow wooden knock
  Buffer b(0.2f);
  AddTone(b, T(0, 0.15f, 320, 300, 0.8f, 0.035f));
  AddTone(b, T(0, 0.08f, 790, 760, 0.4f, 0.015f));
  AddNoise(b, N(0, 0.02f, 0.3f, 0.004f, 8000, 8000, 1500), 41);
  return ToClip("gate_hit", b, 0.8f);
}

AudioClip GateBreak() {
  Buffer b(0.9f);
  AddNoise(b, N(0, 0.85f, 1.0f, 0.22f, 3200, 350), 51);
  AddTone(b, T(0, 0.55f, 150, 40, 0.8f, 0.15f));
  for (int k = 0; k < 4; ++k) AddTone(b, T(0.05f + 0.07f * k, 0.1f, 300.0f - 30 * k, 280.0f - 30 * k, 0.35f, 0.03f));
  return ToClip("gate_break", b, 0.9f);
}

AudioClip Collect() {  // a coin: two quick rising notes
  Buffer b(0.3f);
  AddTone(b, T(0, 0.07f, 988, 988, 0.6f, 0.2f, Wave::Square));
  AddTone(b, T(0.06f, 0.22f, 1319, 1319, 0.6f, 0.07f, Wave::Square));
  return ToClip("collect", b, 0.5f);
}

AudioClip CollectGem() {  // brighter than a coin, with a shimmer
  Buffer b(0.45f);
  Arpeggio(b, 0, 0.05f, {1568, 2093, 2637}, 0.3f, 0.09f, 0.6f, Wave::Triangle);
  Tone shimmer = T(0.1f, 0.3f, 3136, 3136, 0.15f, 0.1f);
  shimmer.vibratoHz = 18;
  shimmer.vibratoDepth = 0.01f;
  AddTone(b, shimmer);
  return ToClip("collect_gem", b, 0.5f);
}

AudioClip Pickup() {
  Buffer b(0.45f);
  Arpeggio(b, 0, 0.06f, {1047, 1319, 1568, 2093}, 0.2f, 0.08f, 0.6f, Wave::Triangle);
  return ToClip("pickup", b, 0.55f);
}

AudioClip Purchase() {  // two clinks of coins and a bright note
  Buffer b(0.5f);
  AddBell(b, 0, 1800, 0.6f, 0.06f, {1.0f, 2.76f, 5.4f});
  AddBell(b, 0.08f, 2100, 0.5f, 0.06f, {1.0f, 2.76f, 5.4f});
  AddTone(b, T(0.16f, 0.3f, 1319, 1319, 0.5f, 0.1f, Wave::Square));
  return ToClip("purchase", b, 0.6f);
}

AudioClip Upgrade() {  // a rising sweep landing on a major chord
  Buffer b(0.9f);
  Tone sweep = T(0, 0.4f, 220, 880, 0.45f, 0.5f, Wave::Saw);
  sweep.attack = 0.05f;
  AddTone(b, sweep);
  for (float f : {523.0f, 659.0f, 784.0f}) AddTone(b, T(0.35f, 0.5f, f, f, 0.35f, 0.18f, Wave::Triangle));
  return ToClip("upgrade", b, 0.6f);
}

AudioClip BatteryEmpty() {  // falling two-tone warning
  Buffer b(0.5f);
  AddTone(b, T(0, 0.15f, 660, 660, 0.6f, 0.3f, Wave::Square));
  AddTone(b, T(0.17f, 0.3f, 440, 430, 0.6f, 0.12f, Wave::Square));
  return ToClip("battery_empty", b, 0.5f);
}

AudioClip BatteryFull() {
  Buffer b(0.6f);
  Arpeggio(b, 0, 0.08f, {523, 659, 784}, 0.12f, 0.2f, 0.55f, Wave::Triangle);
  AddTone(b, T(0.24f, 0.35f, 1047, 1047, 0.55f, 0.12f, Wave::Triangle));
  return ToClip("battery_full", b, 0.55f);
}

AudioClip BombThrow() {  // a whoosh: filtered noise that swells and fades
  Buffer b(0.45f);
  Noise n = N(0, 0.42f, 1.0f, 0.08f, 900, 2600, 350);
  n.attack = 0.2f;
  AddNoise(b, n, 61);
  return ToClip("bomb_throw", b, 0.6f);
}

AudioClip BombExplode() {
  Buffer b(1.5f);
  AddNoise(b, N(0, 1.45f, 1.0f, 0.32f, 4500, 250), 71);
  AddTone(b, T(0, 0.9f, 85, 30, 1.0f, 0.25f));
  return ToClip("bomb_explode", b, 0.95f);
}

AudioClip RadarScan() {  // a sonar ping and its echo
  Buffer b(1.3f);
  AddTone(b, T(0, 1.0f, 1180, 1100, 1.0f, 0.22f));
  AddTone(b, T(0.3f, 0.9f, 1180, 1100, 0.35f, 0.2f));
  return ToClip("radar_scan", b, 0.6f);
}

AudioClip SpeedBoost() {
  Buffer b(0.7f);
  Noise n = N(0, 0.65f, 0.6f, 0.2f, 700, 3000, 300);
  n.attack = 0.15f;
  AddNoise(b, n, 81);
  Tone rise = T(0, 0.6f, 180, 900, 0.5f, 0.3f, Wave::Saw);
  rise.attack = 0.05f;
  AddTone(b, rise);
  return ToClip("speed_boost", b, 0.65f);
}

AudioClip UiClick() {
  Buffer b(0.05f);
  AddTone(b, T(0, 0.045f, 1200, 1000, 0.8f, 0.012f));
  return ToClip("ui_click", b, 0.45f);
}

AudioClip MuseumPlace() {  // a bone settling into the skeleton: a soft bell
  Buffer b(1.0f);
  AddBell(b, 0, 660, 0.8f, 0.22f, {1.0f, 2.0f, 2.76f, 5.4f});
  return ToClip("museum_place", b, 0.55f);
}

// An engine loop: harmonics of a base that fit the second exactly, a throb
// that does too, and noise that repeats once per loop, so the end meets the start.
AudioClip Engine(const char* name, int baseHz, int harmonics, int throbHz, float throbDepth, float noiseLevel,
                 float noiseHz, uint32_t seed) {
  Buffer b(1.0f, true);
  for (int k = 1; k <= harmonics; ++k) {
    Tone t =
        T(0, 1.0f, static_cast<float>(baseHz * k), static_cast<float>(baseHz * k), 1.0f / static_cast<float>(k), 1);
    t.held = true;
    t.wave = Wave::Sine;
    AddTone(b, t);
  }
  if (uint64_t* key = Recording()) {  // the throb is this recipe's own arithmetic
    Fold(*key, throbHz);
    Fold(*key, throbDepth);
  }
  for (size_t i = 0; i < b.s.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    b.s[i] *= static_cast<float>(1.0 + throbDepth * std::sin(6.283185307179586 * throbHz * time));
  }
  Noise n = N(0, 1.0f, noiseLevel, 1, noiseHz, noiseHz);
  n.held = true;
  AddNoise(b, n, seed);
  return ToClip(name, b, 0.5f);
}

// The music: C, Am, F, G, C, Am, Dm, G at 120 beats a minute, one bar each, a
// bass on the beats, an arpeggio in eighths and a light kick and hat. Tails
// that run past the end come in again at the start, so it loops without a seam.
AudioClip Music() {
  constexpr float kBeat = 0.5f;
  constexpr int kBars = 8;
  Buffer b(kBars * 4 * kBeat, true);
  const int roots[kBars] = {48, 45, 41, 43, 48, 45, 38, 43};
  const int chords[kBars][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                                {60, 64, 67}, {57, 60, 64}, {50, 53, 57}, {55, 59, 62}};
  const int pattern[8] = {0, 1, 2, 3, 2, 1, 0, 1};  // chord tones; 3 is the root an octave up
  uint32_t seed = 101;
  for (int bar = 0; bar < kBars; ++bar) {
    const float barStart = static_cast<float>(bar) * 4 * kBeat;
    for (int beat = 0; beat < 4; ++beat) {
      const float at = barStart + static_cast<float>(beat) * kBeat;
      const float bass = MidiHz(roots[bar]);
      AddTone(b, T(at, 0.45f, bass, bass, 0.55f, 0.25f, Wave::Triangle));
      if (beat % 2 == 0) AddTone(b, T(at, 0.16f, 120, 45, 0.5f, 0.05f));
      AddNoise(b, N(at + kBeat / 2, 0.03f, 0.12f, 0.008f, 9000, 9000, 4000), seed++);
    }
    for (int step = 0; step < 8; ++step) {
      const int i = pattern[step];
      const int note = (i == 3 ? chords[bar][0] + 12 : chords[bar][i]) + 12;
      const float hz = MidiHz(note);
      AddTone(b, T(barStart + static_cast<float>(step) * kBeat / 2, 0.3f, hz, hz, 0.22f, 0.12f, Wave::Square));
    }
    // A soft held third over each bar.
    Tone pad = T(barStart, 4 * kBeat, MidiHz(chords[bar][1]), MidiHz(chords[bar][1]), 0.18f, 1.2f, Wave::Triangle);
    pad.attack = 0.3f;
    pad.vibratoHz = 5;
    pad.vibratoDepth = 0.004f;
    AddTone(b, pad);
  }
  return ToClip("music", b, 0.7f);
}

std::vector<AudioClip> Make() {
  std::vector<AudioClip> out;
  out.push_back(Dig());
  out.push_back(TileHit());
  out.push_back(TileBreak());
  out.push_back(GateHit());
  out.push_back(GateBreak());
  out.push_back(Collect());
  out.push_back(CollectGem());
  out.push_back(Pickup());
  out.push_back(Purchase());
  out.push_back(Upgrade());
  out.push_back(BatteryEmpty());
  out.push_back(BatteryFull());
  out.push_back(BombThrow());
  out.push_back(BombExplode());
  out.push_back(RadarScan());
  out.push_back(SpeedBoost());
  out.push_back(UiClick());
  out.push_back(MuseumPlace());
  out.push_back(Engine("engine_idle", 36, 5, 9, 0.25f, 0.15f, 400, 91));
  out.push_back(Engine("engine_run", 58, 6, 16, 0.2f, 0.25f, 900, 92));
  out.push_back(Music());
  return out;
}

}  // namespace

const std::vector<AudioClip>& SynthesisedClips() {
  static const std::vector<AudioClip> clips = [] {
    const uint64_t key = RecipeKey(Make);
    std::vector<AudioClip> made;
    if (ReadSoundCache(key, SynthesisedClipNames(), made)) return made;
    made = Make();
    WriteSoundCache(key, made);
    return made;
  }();
  return clips;
}

const std::vector<std::string_view>& SynthesisedClipNames() {
  static const std::vector<std::string_view> names = {
      "dig",        "tile_hit",    "tile_break", "gate_hit",      "gate_break",   "collect",    "collect_gem",
      "pickup",     "purchase",    "upgrade",    "battery_empty", "battery_full", "bomb_throw", "bomb_explode",
      "radar_scan", "speed_boost", "ui_click",   "museum_place",  "engine_idle",  "engine_run", "music"};
  return names;
}

}  // namespace hd
