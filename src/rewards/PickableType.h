#pragma once
#include <cstdint>

namespace hd {

// What a tile hides. Stored as numbers in scene data.
enum class PickableType : int32_t {
  None = 0,
  RadarSkill = 1,
  BombSkill = 2,
  DidSpeedSkill = 3,
  Bone = 4,
};

}  // namespace hd
