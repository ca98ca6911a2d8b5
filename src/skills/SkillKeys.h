#pragma once
#include <string_view>

namespace hd {

// The ids of the three skills. The skill behaviours and their inventory data
// carry these as scene data; the dig loop compares with DigSpeed_Skill.
class SkillKeys {
 public:
  SkillKeys() = delete;

  static constexpr std::string_view Radar_Skill = "RADAR_SKILL";
  static constexpr std::string_view Bomb_Skill = "BOMB_SKILL";
  static constexpr std::string_view DigSpeed_Skill = "HIGH_DIG_SPEED";
};

}  // namespace hd
