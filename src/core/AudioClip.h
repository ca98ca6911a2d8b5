#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hd {

// A sound as PCM samples: 16-bit, interleaved when stereo. Clips are made
// once (read from a file or synthesised at start) and never change after they
// are handed to the audio service, so players may share them freely.
struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  int channels = 1;
  std::vector<int16_t> samples;

  size_t frameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  // Seconds at pitch 1.
  float length() const {
    return sampleRate > 0 ? static_cast<float>(static_cast<double>(frameCount()) / sampleRate) : 0.0f;
  }
};

}  // namespace hd
