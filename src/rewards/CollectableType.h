#pragma once
#include <cstdint>

namespace hd {

// What a collectable burst shows, and what a tile pays. Stored as numbers in scene data.
enum class CollectableType : int32_t {
  Gold = 0,
  Gem = 1,
  Bone = 2,
};

}  // namespace hd
