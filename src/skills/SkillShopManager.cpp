/*
 * Replays the stored skill counts into the inventory when the scene starts, one Add per use, and
 * passes inventory changes on to the UI manager, which refreshes the buttons. The inventory's
 * instance must be set before Start runs, or nothing is subscribed or restored.
 */
#include "skills/SkillShopManager.h"

#include <algorithm>
#include <string>

#include "core/Excerpt.h"
#include "core/Log.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "skills/InventorySkillData.h"
#include "skills/InventorySystem.h"
#include "skills/SkillsUiManager.h"

namespace hd {

HD_COMPONENT(SkillShopManager, Behaviour) {
  type.Field("skillsUiManager", &SkillShopManager::skillsUiManager)
      .Field("inventorySkills", &SkillShopManager::inventorySkills);
}

void SkillShopManager::Start() {
  InventorySystem* inventory = InventorySystem::instance.Get();
  if (!inventory) {
    Log::Warning("SkillShopManager: no skill inventory in the scene; the stored skills are not restored");
    return;
  }
  // Subscribed before the loop below, so that the restored uses reach the buttons through the same
  // notification as later changes.
  inventory->OnInventoryUpdated.Add(this, &SkillShopManager::OnInventoryUpdated);
  for (const Ref<InventorySkillData>& data : inventorySkills) LoadPurchasedSkills(data.Get());
}

void SkillShopManager::OnDestroy() {
  if (InventorySystem* inventory = InventorySystem::instance.Get())
    inventory->OnInventoryUpdated.Remove(this, &SkillShopManager::OnInventoryUpdated);
}

void SkillShopManager::LoadPurchasedSkills(InventorySkillData* skillData) {
  InventorySystem* inventory = InventorySystem::instance.Get();
  if (!skillData || !inventory) return;
  // A static method has no world of its own, so the store is reached through the skill data's
  // world.
  const PrefsStore& prefs = skillData->world().prefs();
  if (!prefs.Has(skillData->id)) return;
  const int stored = prefs.Get(skillData->id);
  // A stored 12 passes unchanged, -3 becomes 0 and 1500 becomes 999. The number in the store is
  // not rewritten here.
  const int uses = std::clamp(stored, 0, kMaxRestoredUses);
  if (uses != stored)
    Log::Warning("SkillShopManager: the stored count " + std::to_string(stored) + " of " + QuotedExcerpt(skillData->id) +
                 " is outside 0.." + std::to_string(kMaxRestoredUses) + "; " + std::to_string(uses) +
                 " restored");
  for (int i = 0; i < uses; ++i) inventory->Add(skillData);
}

void SkillShopManager::OnInventoryUpdated() {
  if (SkillsUiManager* ui = skillsUiManager.Get()) ui->UpdateData();
}

}  // namespace hd
