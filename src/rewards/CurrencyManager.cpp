#include "rewards/CurrencyManager.h"

#include <limits>

#include "core/Excerpt.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/TextLabel.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "rewards/CounterText.h"
#include "shell/LevelManager.h"

namespace hd {
namespace {

constexpr size_t kNoItem = std::numeric_limits<size_t>::max();

}  // namespace

HD_RECORD(CurrencyItem) {
  type.Field("currency", &CurrencyItem::currency)
      .Field("currencyBar", &CurrencyItem::currencyBar)
      .Field("currencyPrefab", &CurrencyItem::currencyPrefab)
      .Field("poolHolder", &CurrencyItem::poolHolder)
      .Field("additionColor", &CurrencyItem::additionColor)
      .Field("defaultColor", &CurrencyItem::defaultColor);
}

HD_COMPONENT(CurrencyManager, Behaviour) {
  type.Field("currencies", &CurrencyManager::currencies)
      .Field("randomDelayRange", &CurrencyManager::randomDelayRange)
      .Field("maxUnitsToShow", &CurrencyManager::maxUnitsToShow)
      .Field("currencyAppearDuration", &CurrencyManager::currencyAppearDuration)
      .Field("currencyMovementDuration", &CurrencyManager::currencyMovementDuration)
      .Field("currencyAppearMotionType", &CurrencyManager::currencyAppearMotionType)
      .Field("currencyMovementMotionType", &CurrencyManager::currencyMovementMotionType)
      .Field("targetIconScale", &CurrencyManager::targetIconScale)
      .Field("targetTextScale", &CurrencyManager::targetTextScale)
      .Field("scaleDuration", &CurrencyManager::scaleDuration)
      .Method("InitializeCurrenciesText", &CurrencyManager::InitializeCurrenciesText)
      .Method("OnLevelStart", &CurrencyManager::OnLevelStart);
}

void CurrencyManager::Awake() {
  CurrencyManager* live = Instance.Get();
  if (live && live != this) {
    // Only the behaviour goes; its object and whatever else it carries stay.
    duplicate_ = true;
    world().Destroy(this);
    return;
  }
  Instance = this;
}

void CurrencyManager::Start() {
  if (duplicate_) return;
  currenciesDictionary.clear();
  for (size_t i = 0; i < currencies.size(); ++i) {
    const Currency* c = currencies[i].currency.Get();
    if (!c) {
      Log::Warning("CurrencyManager: currency item " + std::to_string(i) + " has no Currency; it is skipped");
      continue;
    }
    // Ids must be unique; a repeated one keeps its first item, so what
    // the first counter shows stays in step with the store.
    if (!currenciesDictionary.emplace(c->GetID(), i).second)
      Log::Warning("CurrencyManager: the currency id " + QuotedExcerpt(c->GetID()) + " is listed twice; the first one is used");
  }
  if (LevelManager* levels = LevelManager::Instance.Get()) levels->OnLevelStart.Add(this, &CurrencyManager::OnLevelStart);
  started_ = true;
  std::vector<EarlyCredit> early = std::move(earlyCredits_);
  earlyCredits_.clear();
  for (const EarlyCredit& credit : early) AddCurrency(credit.currencyId, credit.amount, credit.animated);
}

void CurrencyManager::OnDisable() {
  if (duplicate_) return;
  // Added again only by Start: a ledger switched off and on no longer
  // rewrites its counters at level starts (they still follow every change).
  if (LevelManager* levels = LevelManager::Instance.Get())
    levels->OnLevelStart.Remove(this, &CurrencyManager::OnLevelStart);
}

CurrencyItem* CurrencyManager::ItemAt(size_t currencyItem) {
  return currencyItem < currencies.size() ? &currencies[currencyItem] : nullptr;
}

size_t CurrencyManager::IndexOf(const std::string& currencyId) const {
  auto it = currenciesDictionary.find(currencyId);
  return it == currenciesDictionary.end() || it->second >= currencies.size() ? kNoItem : it->second;
}

int32_t CurrencyManager::StoredOrStart(const CurrencyItem& item) const {
  const Currency* c = item.currency.Get();
  if (!c) return 0;
  return world().prefs().Get(c->GetID(), c->GetStartAmount());
}

int32_t CurrencyManager::GetCurrencyAmount(const std::string& currencyId) const {
  return world().prefs().Get(currencyId, 0);
}

void CurrencyManager::AddCurrency(const std::string& currencyId, int32_t amount, bool animated) {
  // The currency list is read when the scene starts; until then a credit
  // cannot be checked, and dropping it would lose the reward.
  if (!started_ && !duplicate_) {
    earlyCredits_.push_back({currencyId, amount, animated});
    return;
  }
  const size_t index = IndexOf(currencyId);
  const Currency* c = index == kNoItem ? nullptr : currencies[index].currency.Get();
  if (!c) {
    Log::Error("currencyId not found, check id and that it's in the Currency list.");
    return;
  }
  // Held at the ends of the 32-bit range: a huge credit must not wrap a
  // fortune round into a debt.
  int32_t updated = SaturatingAdd(StoredOrStart(currencies[index]), amount);
  if (c->IsCapped() && updated > c->GetMaxCap()) updated = c->GetMaxCap();
  world().prefs().Set(currencyId, updated);
  // The burst shows what was asked for, not what the cap let through.
  if (animated) {
    StartSequence(C_AnimatingCurrency(index, amount));
  } else {
    StartSequence(C_AnimatingText(index, amount));
  }
}

bool CurrencyManager::DeductCurrency(const std::string& currencyId, int32_t amount) {
  const size_t index = IndexOf(currencyId);
  if (index == kNoItem || !currencies[index].currency) return false;
  // No balance check and no floor: callers test affordability first.
  world().prefs().Set(currencyId, SaturatingAdd(StoredOrStart(currencies[index]), -static_cast<int64_t>(amount)));
  StartSequence(C_AnimatingText(index, amount));
  return false;
}

bool CurrencyManager::DeductCurrencyAll(const std::string& currencyId) {
  const size_t index = IndexOf(currencyId);
  if (index == kNoItem || !currencies[index].currency) return false;
  world().prefs().Set(currencyId, 0);
  StartSequence(C_AnimatingText(index, 0));
  return false;
}

void CurrencyManager::OnLevelStart(int /*level*/) { InitializeCurrenciesText(); }

void CurrencyManager::InitializeCurrenciesText() {
  for (const CurrencyItem& item : currencies) {
    const CurrencyBar* bar = item.currencyBar.Get();
    TextLabel* text = bar ? bar->currencyText.Get() : nullptr;
    if (text && item.currency) text->SetText(FormatAmount(StoredOrStart(item)));
  }
}

}  // namespace hd
