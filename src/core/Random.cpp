/*
 * Produces repeatable pseudo-random numbers and points. Seed fills four state words, NextU32 steps
 * them, and the ranges and shapes are built on its draws, so one seed and the same order of calls
 * repeat the same results.
 */
#include "core/Random.h"

#include <cmath>

namespace hd {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  // The two mixed values come from different x and cannot both be zero; an all-zero state would
  // yield zeros forever.
  for (int i = 0; i < 4; i += 2) {
    uint64_t v = SplitMix(x);
    s_[i] = static_cast<uint32_t>(v);
    s_[i + 1] = static_cast<uint32_t>(v >> 32);
  }
}

uint32_t Random::NextU32() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int a, int b) {
  if (a > b) {
    int t = a;
    a = b;
    b = t;
  }
  // 64-bit, since the full int range spans 2^32. For 1..6 the span is 6 and the limit 4294967292,
  // so the top four draws are retried.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
  // Rejection keeps every value equally likely.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  do {
    r = NextU32();
  } while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Range(float a, float b) {
  // 24 random bits over [0, 2^24] so both ends can come up.
  const uint32_t bits = NextU32() >> 7;  // 0 .. 2^25-1
  const float t = static_cast<float>(bits >> 1) / 16777215.0f;
  return a + (b - a) * (t > 1.0f ? 1.0f : t);
}

Vec2 Random::InsideUnitCircle() {
  const float angle = Range(0.0f, 6.2831853f);
  // The square root evens out the area: a radius under 0.5 comes from a quarter of draws.
  const float radius = std::sqrt(Range(0.0f, 1.0f));
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vec3 Random::OnUnitSphere() {
  // Bands of equal height on a sphere have equal area, so a uniform z is uniform over the surface.
  const float z = Range(-1.0f, 1.0f);
  const float angle = Range(0.0f, 6.2831853f);
  const float r = std::sqrt(1.0f - z * z);
  return {r * std::cos(angle), r * std::sin(angle), z};
}

Vec3 Random::InsideUnitSphere() {
  Vec3 p = OnUnitSphere();
  // Volume grows with the radius cubed, hence the cube root.
  const float radius = std::cbrt(Range(0.0f, 1.0f));
  return {p.x * radius, p.y * radius, p.z * radius};
}

}  // namespace hd
