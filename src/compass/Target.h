#pragma once
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace hd {

// A kind of place the compass can guide the player to.
enum class TargetType : int32_t {
  Null = 0,
  GasStation = 1,
  Musuem = 2,
  UpgradeShop = 3,
};

// One destination of the level, from scene data.
struct Target {
  Ref<SceneObject> targetTransform;
  TargetType targetType = TargetType::Null;
};

}  // namespace hd
