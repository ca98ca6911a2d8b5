/*
 * Registers the shared fields and Perform once; a derived skill names Skill as its base.
 */
#include "skills/Skill.h"

#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(Skill, Behaviour) {
  type.Field("skill_id", &Skill::skill_id)
      .Field("skillDuration", &Skill::skillDuration)
      .Method("Perform", &Skill::Perform);
}

}  // namespace hd
