#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Vec2.h"

namespace hd {

// One machine tier of the upgrade shop: from `startLevel` digging-power
// purchases to `levelTarget`. Entry i of `levelPrices` is one price step:
// x the digging power a purchase adds, y its price in "Cash".
struct MachineLevels {
  int32_t startLevel = 0;
  int32_t levelTarget = 0;
  std::vector<Vec2> levelPrices = std::vector<Vec2>(5);
  std::string machineIcon;      // sprite of the tier in the shop
  Ref<SceneObject> machinePrefab;  // the model that replaces the machine's once the tier is complete
};

}  // namespace hd
