#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/AudioClip.h"

namespace hd {

// The outcome of reading a WAV: the clip, or what was wrong and where.
struct WavResult {
  bool ok = false;
  AudioClip clip;
  std::string error;  // "at byte 20: expected 16-bit samples, found 8-bit"
};

// Files larger than this are not sound effects; they are refused unread.
constexpr size_t kMaxWavBytes = 64u << 20;

// A RIFF WAVE image of 16-bit PCM, mono or stereo. The clip is unnamed.
WavResult ParseWav(const uint8_t* data, size_t size);
// Reads and parses a file; the error then starts with the path.
WavResult ReadWavFile(const std::string& path);
// The clip as a 16-bit PCM WAV image (tests, exporting the synthesised sounds).
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace hd
