#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"

namespace hd {

// The shared definition of one skill, referenced from scene data and never
// changed at run time. The inventory tells skills apart by the definition
// itself, so every reference to a skill must name the same one.
class InventorySkillData : public Component {
 public:
  std::string id;         // the skill's id and the save-store key of its count
  std::string skillName;  // the name analytics carry
  std::string skillIcon;  // sprite name
  // The gem price of one use: entry k in the level scene of build index k + 1.
  std::vector<int32_t> pricePerLevel = std::vector<int32_t>(4, 0);
  int32_t unlockedLevel = 0;

  // Asks the dispatcher to perform this skill (for scene-data bindings).
  void Apply();
};

}  // namespace hd
