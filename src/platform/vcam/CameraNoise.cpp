#include <cmath>
#include <cstdint>

#include "platform/vcam/VirtualCameras.h"

namespace hd {
namespace {

// A well-mixed 32-bit hash, mapped to -1..1.
float Lattice(uint32_t channel, uint32_t i) {
  uint32_t h = i * 0x9E3779B1u + channel * 0x85EBCA77u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h) / 2147483647.5f - 1.0f;
}

}  // namespace

float CameraNoiseValue(unsigned channel, double time) {
  // Value noise: random heights at whole times, eased in between, so the
  // shake is smooth at any frame rate and repeats run to run.
  const double whole = std::floor(time);
  const uint32_t i = static_cast<uint32_t>(static_cast<int64_t>(whole));
  const float f = static_cast<float>(time - whole);
  const float u = f * f * (3.0f - 2.0f * f);
  return Mathf::LerpUnclamped(Lattice(channel, i), Lattice(channel, i + 1), u);
}

}  // namespace hd
