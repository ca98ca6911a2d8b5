/*
 * Passes a refresh on to the listed buttons one by one; an entry whose button is gone is skipped,
 * and the rest still update.
 */
#include "skills/SkillsUiManager.h"

#include "core/TypeRegistry.h"
#include "skills/SkillButton.h"

namespace hd {

HD_COMPONENT(SkillsUiManager, Behaviour) {
  type.Field("skillButtons", &SkillsUiManager::skillButtons).Method("UpdateData", &SkillsUiManager::UpdateData);
}

void SkillsUiManager::Awake() { UpdateData(); }

void SkillsUiManager::UpdateData() {
  for (const Ref<SkillButton>& ref : skillButtons)
    if (SkillButton* button = ref.Get()) button->ApplyData();
}

}  // namespace hd
