#pragma once
#include <cstdint>
#include <vector>

#include "core/Ref.h"
#include "core/SceneObject.h"
#include "rewards/CollectableAnimator.h"

namespace hd {

// One burst of collectables on its way: its own pieces, launch index,
// target and spread. Each burst's launch chain keeps its own, so a burst
// started while another is launching leaves the earlier one alone.
struct CollectableBurst {
  std::vector<Ref<CollectableAnimator>> collectableAnimators;  // in launch order
  int32_t currentIndex = 0;  // the next piece to launch
  Ref<SceneObject> targetTransform;
  float spawnRadius = 0;
  uint64_t serial = 0;  // which burst this is, counted from 1
};

}  // namespace hd
