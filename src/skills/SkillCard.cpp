/*
 * Prices a skill by the active scene's build index, shows that price and sells one use for gems.
 * The label and the sale both take the price from CurrentPrice, so what is shown and what is
 * charged follow the same table rule.
 */
#include "skills/SkillCard.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "core/TextLabel.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "rewards/CurrencyManager.h"
#include "shell/AnalyticsManager.h"
#include "shell/LevelManager.h"
#include "shell/SFXManager.h"
#include "skills/InventorySkillData.h"
#include "skills/InventorySystem.h"

namespace hd {

HD_COMPONENT(SkillCard, Behaviour) {
  type.Field("purchaseSFX", &SkillCard::purchaseSFX)
      .Field("skillPriceText", &SkillCard::skillPriceText)
      .Field("data", &SkillCard::data)
      .Method("ApplyData", &SkillCard::ApplyData)
      .Method("Buy", &SkillCard::Buy);
}

bool SkillCard::PriceInScene(const InventorySkillData& data, int buildIndex, int& price) {
  const std::vector<int32_t>& table = data.pricePerLevel;
  if (table.empty()) return false;
  const int last = static_cast<int>(table.size()) - 1;
  // With prices {5, 8, 12}, build index 2 takes entry 1 and costs 8, index 0 is raised to entry 0
  // and costs 5, index 7 is lowered to entry 2 and costs 12. The empty table has to be ruled out
  // first: last would be -1, and std::clamp needs a low bound no higher than the high one.
  price = table[static_cast<size_t>(std::clamp(buildIndex - 1, 0, last))];
  return true;
}

bool SkillCard::CurrentPrice(int& price) const {
  const InventorySkillData* d = data.Get();
  return d && PriceInScene(*d, world().activeScene().buildIndex, price);
}

void SkillCard::Start() { ApplyData(); }

void SkillCard::ApplyData() {
  if (const LevelManager* levels = LevelManager::Instance.Get()) Log::Info(std::to_string(levels->GetCurrentLevel()));
  const InventorySkillData* d = data.Get();
  const int buildIndex = world().activeScene().buildIndex;
  const int entries = d ? static_cast<int>(d->pricePerLevel.size()) : 0;
  if (d && entries == 0) {
    Log::Warning("SkillCard: " + d->id + " has no prices; it is not for sale");
  } else if (d && (buildIndex < 1 || buildIndex > entries)) {
    Log::Warning("SkillCard: " + d->id + " has no price for build index " + std::to_string(buildIndex) +
                 "; the nearest entry is used");
  }
  TextLabel* label = skillPriceText.Get();
  if (!label) return;
  int price = 0;
  // The dash marks a card with no skill data or an empty price table, the same cases in which Buy
  // sells nothing for want of a price.
  label->SetText(CurrentPrice(price) ? std::to_string(price) : "-");
}

void SkillCard::Buy() {
  int price = 0;
  InventorySkillData* skill = data.Get();
  CurrencyManager* currencies = CurrencyManager::Instance.Get();
  InventorySystem* inventory = InventorySystem::instance.Get();
  // Without the ledger or the inventory the gems could not be checked or the
  // use would go nowhere: nothing is sold.
  if (!skill || !currencies || !inventory || !CurrentPrice(price)) return;
  // An exact amount is enough: at a price of 5, 5 gems buy and 4 do not.
  if (currencies->GetCurrencyAmount("Gem") < price) return;

  if (SFXManager* sfx = SFXManager::Instance.Get()) sfx->PlayClip(purchaseSFX);
  inventory->Add(skill);
  // The store holds the whole count, not an increment, so the item is read back only after Add.
  const std::shared_ptr<InventoryItem> item = inventory->Get(skill);
  PrefsStore& prefs = world().prefs();
  prefs.Set(skill->id, item ? item->stackSize : 1);
  prefs.Flush();
  currencies->DeductCurrency("Gem", price);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get())
    analytics->PurchasedPowerupEvent(skill->skillName);
}

}  // namespace hd
