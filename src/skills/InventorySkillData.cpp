/*
 * Registers the fields of a skill definition and lets a scene binding use the skill: Apply hands
 * the id to the current SkillListener and does nothing when there is none.
 */
#include "skills/InventorySkillData.h"

#include "core/TypeRegistry.h"
#include "skills/SkillListener.h"

namespace hd {

HD_COMPONENT(InventorySkillData, Component) {
  type.Field("id", &InventorySkillData::id)
      .Field("skillName", &InventorySkillData::skillName)
      .Field("skillIcon", &InventorySkillData::skillIcon)
      .Field("pricePerLevel", &InventorySkillData::pricePerLevel)
      .Field("unlockedLevel", &InventorySkillData::unlockedLevel)
      .Method("Apply", &InventorySkillData::Apply);
}

void InventorySkillData::Apply() {
  if (SkillListener* listener = SkillListener::instance.Get()) listener->PerformSkill(id);
}

}  // namespace hd
