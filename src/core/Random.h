#pragma once
#include <cstdint>

#include "core/Vec2.h"
#include "core/Vec3.h"

namespace hd {

// The game's seedable random source (xoshiro128**). Ranges include both ends.
class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  // A whole number from a to b, both included (a > b is taken as b..a).
  int Range(int a, int b);
  // A float from a to b, both ends included.
  float Range(float a, float b);
  float Value() { return Range(0.0f, 1.0f); }
  // A point inside (or on) the unit circle, uniform over its area.
  Vec2 InsideUnitCircle();
  Vec3 InsideUnitSphere();
  Vec3 OnUnitSphere();

 private:
  uint32_t s_[4];
};

}  // namespace hd
