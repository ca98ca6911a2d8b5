#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Vec2.h"

namespace hd {

// One battery tier of the upgrade shop: from `startLevel` capacity purchases
// to `levelTarget`. Entry i of `levelPrices` is one price step: x the energy
// capacity a purchase adds, y its price in "Cash".
struct EnergyLevels {
  int32_t startLevel = 0;
  int32_t levelTarget = 0;
  std::vector<Vec2> levelPrices = std::vector<Vec2>(5);
  std::string energyIcon;  // sprite of the tier in the shop
  int32_t energyUpgradeIndex = 0;  // nothing reads it
};

}  // namespace hd
