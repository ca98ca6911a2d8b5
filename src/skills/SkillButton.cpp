#include "skills/SkillButton.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "core/TextLabel.h"
#include "core/TypeRegistry.h"
#include "core/UiPanel.h"
#include "core/World.h"
#include "shell/AnalyticsManager.h"
#include "skills/InventorySystem.h"
#include "skills/SkillListener.h"

namespace hd {

HD_COMPONENT(SkillButton, Behaviour) {
  type.Field("inventoryItem", &SkillButton::inventoryItem)
      .Field("skillStackSize", &SkillButton::skillStackSize)
      .Field("skillsButton", &SkillButton::skillsButton)
      .Method("ApplyData", &SkillButton::ApplyData)
      .Method("Perform", &SkillButton::Perform);
}

namespace {
std::vector<Ref<SkillButton>>& LiveButtons() {
  static std::vector<Ref<SkillButton>> live;
  return live;
}
}  // namespace

const std::vector<Ref<SkillButton>>& SkillButton::Live() { return LiveButtons(); }

void SkillButton::OnEnable() { LiveButtons().emplace_back(this); }

void SkillButton::OnDisable() {
  std::vector<Ref<SkillButton>>& live = LiveButtons();
  // Freed ones go too; the order of the rest is kept, the order they switched on.
  std::erase_if(live, [this](const Ref<SkillButton>& b) { return !b || b.Get() == this; });
}

void SkillButton::ApplyData() {
  InventorySystem* inventory = InventorySystem::instance.Get();
  std::shared_ptr<InventoryItem> item = inventory ? inventory->Get(inventoryItem.data.Get()) : nullptr;
  TextLabel* label = skillStackSize.Get();
  if (!item) {
    if (label) label->SetText("0");
    return;
  }
  if (label) label->SetText(std::to_string(item->stackSize));
  _itemInInventory = std::move(item);
}

void SkillButton::Perform() {
  InventorySkillData* data = inventoryItem.data.Get();
  InventorySystem* inventory = InventorySystem::instance.Get();
  SkillListener* listener = SkillListener::instance.Get();
  if (!data || !inventory || !listener) return;
  if (inventory->GetSkillStackSize(data) <= 0 || listener->IsPerformingSkill()) return;
  // The use is spent before the skill is asked to start: with no skill of
  // that id on the dispatcher it would be spent on nothing.
  if (!listener->HasSkill(data->id)) {
    Log::Warning("SkillButton: the dispatcher has no skill \"" + data->id + "\"; no use is spent");
    return;
  }

  if (UiPanel* panel = skillsButton.Get()) panel->Toggle();
  // The count stored below must be the live item's: a button left out of the
  // refresh list would otherwise hold none, or an item emptied earlier.
  _itemInInventory = inventory->Get(data);
  inventory->Remove(data);
  PrefsStore& prefs = world().prefs();
  prefs.Set(data->id, _itemInInventory ? _itemInInventory->stackSize : 0);
  prefs.Flush();
  listener->PerformSkill(data->id);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get()) analytics->UsedPowerupEvent(data->skillName);
}

}  // namespace hd
