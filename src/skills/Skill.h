#pragma once
#include <string>

#include "core/Component.h"

namespace hd {

// A one-use skill on the dispatcher's object. Its id must equal the id of
// its InventorySkillData, since buttons perform skills by that id; each
// skill reads skillDuration in its own way.
class Skill : public Behaviour {
 public:
  std::string skill_id;
  float skillDuration = 0;

  // Starts the skill; a skill refuses to start while any skill runs.
  virtual void Perform() = 0;
};

}  // namespace hd
