#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ColorRGBA.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "rewards/CurrencyItem.h"
#include "util/EasingType.h"

namespace hd {

class SceneObject;
class TextLabel;

// The ledger of gold ("Cash"), gems ("Gem") and bones ("Bone"): the one place
// that credits and spends them. Amounts live in the save store under each
// currency's id (written, not flushed); every change ends in one of the
// counter animations (CurrencyAnimation.cpp).
class CurrencyManager : public Behaviour {
 public:
  static inline Ref<CurrencyManager> Instance;

  std::vector<CurrencyItem> currencies;  // counters are initialised in this order
  Vec2 randomDelayRange{0.05f, 0.15f};
  int32_t maxUnitsToShow = 10;
  float currencyAppearDuration = 1;
  float currencyMovementDuration = 0.5f;
  EasingType currencyAppearMotionType;
  EasingType currencyMovementMotionType;
  Vec3 targetIconScale{1.1f, 1.1f, 1.1f};
  Vec3 targetTextScale{1.5f, 1.5f, 1.5f};
  float scaleDuration = 0.1f;
  // Id to the position of its item in `currencies`; filled when the scene
  // starts. Positions rather than references: the sequences look the item
  // up again on every step, so none holds on to it across frames.
  std::unordered_map<std::string, size_t> currenciesDictionary;

  // The stored amount, or 0; the start amount is not applied.
  int32_t GetCurrencyAmount(const std::string& currencyId) const;
  void AddCurrency(const std::string& currencyId, int32_t amount, bool animated);
  // Both always return false (no caller reads the result).
  bool DeductCurrency(const std::string& currencyId, int32_t amount);
  bool DeductCurrencyAll(const std::string& currencyId);
  void OnLevelStart(int level);
  void InitializeCurrenciesText();

  // The reward animation. `currencyItem` is a position in `currencies`.
  TimedSequence C_AnimatingCurrency(size_t currencyItem, int32_t amountToAdd);
  TimedSequence C_AnimatingText(size_t currencyItem, int32_t amountToAdd);
  TimedSequence C_ShowingUnits(Ref<SceneObject> item);
  TimedSequence C_MovingUnitsToBar(Ref<SceneObject> item, size_t currencyItem);
  TimedSequence C_EnlargingTransform(Ref<SceneObject> trans, Vec3 targetScale);
  TimedSequence C_ColoringText(ColorRGBA targetColor, Ref<TextLabel> text);
  TimedSequence C_IncreasingText(size_t currencyItem, float duration);

  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  // The item at that position, or null (the list is scene data and fixed,
  // but a sequence must not trust a position blindly).
  CurrencyItem* ItemAt(size_t currencyItem);
  size_t IndexOf(const std::string& currencyId) const;  // SIZE_MAX when unlisted
  // The amount the ledger itself works from: the stored one, or the start amount.
  int32_t StoredOrStart(const CurrencyItem& item) const;
  // A free unit of the item's pool (own flag off), or a new one; null without a template.
  SceneObject* TakeUnit(CurrencyItem& item);
  SceneObject* MakeUnit(CurrencyItem& item);

  bool duplicate_ = false;  // a second ledger: it removes itself and does nothing
  bool started_ = false;
  // Credits asked for before the scene started (a tile or pick-up woken
  // ahead of the ledger): applied, in order, when it starts.
  struct EarlyCredit {
    std::string currencyId;
    int32_t amount;
    bool animated;
  };
  std::vector<EarlyCredit> earlyCredits_;
};

}  // namespace hd
