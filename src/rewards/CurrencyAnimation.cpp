// What the player sees while an amount changes: the unit burst of an
// animated credit and the counter pulse of every other change, built from
// five small sequences. All run on the game clock and are never stopped
// early; several may act on one counter at once, the last writer of a
// frame winning.
#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/SceneObject.h"
#include "core/TextLabel.h"
#include "core/World.h"
#include "rewards/CounterText.h"
#include "rewards/CurrencyManager.h"
#include "rewards/SwitchedOffCopy.h"
#include "util/EasingEquations.h"
#include "util/TarvelUtilities.h"

namespace hd {
namespace {

constexpr float kScatterRadius = 180;      // holder's local units
constexpr float kCounterPulseCount = 0.7f;  // seconds of the count in the counter pulse

// Nearest whole number, halves to the even one.
int32_t RoundHalfEven(double v) {
  const double lower = std::floor(v);
  const double rest = v - lower;
  double r = lower;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(lower, 2.0) != 0.0)) r = lower + 1;
  return static_cast<int32_t>(r);
}

TextLabel* TextOf(const CurrencyItem* item) {
  const CurrencyBar* bar = item ? item->currencyBar.Get() : nullptr;
  return bar ? bar->currencyText.Get() : nullptr;
}

SceneObject* IconOf(const CurrencyItem* item) {
  const CurrencyBar* bar = item ? item->currencyBar.Get() : nullptr;
  return bar ? bar->currencyIcon.Get() : nullptr;
}

SceneObject* TextObjectOf(const CurrencyItem* item) {
  TextLabel* text = TextOf(item);
  return text ? text->object() : nullptr;
}

}  // namespace

SceneObject* CurrencyManager::MakeUnit(CurrencyItem& item) {
  const SceneObject* prefab = item.currencyPrefab.Get();
  if (!prefab) return nullptr;
  SceneObject* unit = MakeSwitchedOffCopy(world(), *prefab, item.poolHolder.Get());
  item.currencyPool.push_back(unit);
  return unit;
}

SceneObject* CurrencyManager::TakeUnit(CurrencyItem& item) {
  // Free means its own flag is off, whatever its parents' flags are.
  for (const Ref<SceneObject>& ref : item.currencyPool)
    if (SceneObject* unit = ref.Get(); unit && !unit->activeSelf()) return unit;
  return MakeUnit(item);
}

TimedSequence CurrencyManager::C_AnimatingCurrency(size_t currencyItem, int32_t amountToAdd) {
  CurrencyItem* item = ItemAt(currencyItem);
  if (!item) co_return;
  const int32_t unitsToShow = std::min(amountToAdd, maxUnitsToShow);

  // The pool is topped up to the burst's size before the first unit shows.
  while (static_cast<int32_t>(item->currencyPool.size()) < unitsToShow)
    if (!MakeUnit(*item)) break;

  std::vector<Ref<SceneObject>> shown;
  shown.reserve(static_cast<size_t>(std::max(unitsToShow, 0)));
  for (int32_t i = 0; i < unitsToShow; ++i) {
    item = ItemAt(currencyItem);
    if (!item) co_return;
    if (SceneObject* unit = TakeUnit(*item)) {
      const Vec2 u = world().random().InsideUnitCircle();
      unit->SetLocalScale(Vec3::Zero());
      unit->SetLocalPosition({kScatterRadius * u.x, kScatterRadius * u.y, 0});
      unit->SetActive(true);
      shown.emplace_back(unit);
      StartSequence(C_ShowingUnits(unit));
    }
    co_await TarvelUtilities::GetWaitForSeconds(world().random().Range(randomDelayRange.x, randomDelayRange.y));
  }

  std::vector<float> delays(shown.size());
  float total = 0;
  for (float& d : delays) {
    d = world().random().Range(randomDelayRange.x, randomDelayRange.y);
    total += d;
  }
  // The count ends as the last unit leaves, before it arrives.
  StartSequence(C_IncreasingText(currencyItem, total));
  for (size_t j = 0; j < shown.size(); ++j) {
    StartSequence(C_MovingUnitsToBar(shown[j], currencyItem));
    co_await TarvelUtilities::GetWaitForSeconds(delays[j]);
  }
  co_await TarvelUtilities::GetWaitForSeconds(currencyMovementDuration);

  item = ItemAt(currencyItem);
  if (!item) co_return;
  co_await Run(C_ColoringText(item->defaultColor, TextOf(item)));
}

TimedSequence CurrencyManager::C_AnimatingText(size_t currencyItem, int32_t /*amountToAdd*/) {
  CurrencyItem* item = ItemAt(currencyItem);
  if (!item) co_return;
  StartSequence(C_IncreasingText(currencyItem, kCounterPulseCount));
  StartSequence(C_ColoringText(item->additionColor, TextOf(item)));
  StartSequence(C_EnlargingTransform(TextObjectOf(item), targetTextScale));
  StartSequence(C_EnlargingTransform(IconOf(item), targetIconScale));
  co_await TarvelUtilities::GetWaitForSeconds(currencyMovementDuration);

  item = ItemAt(currencyItem);
  if (!item) co_return;
  co_await Run(C_ColoringText(item->defaultColor, TextOf(item)));
}

TimedSequence CurrencyManager::C_ShowingUnits(Ref<SceneObject> item) {
  const double start = world().time();
  const float duration = currencyAppearDuration;
  while (world().time() < start + duration) {
    SceneObject* unit = item.Get();
    if (!unit) co_return;
    const float t = static_cast<float>((world().time() - start) / duration);
    const float e = EasingEquations::Evaluate(t, currencyAppearMotionType.MotionType,
                                              currencyAppearMotionType.easingEquationsParameters);
    unit->SetLocalScale({e, e, e});
    co_await NextFrame();
  }
  if (SceneObject* unit = item.Get()) unit->SetLocalScale(Vec3::One());
}

TimedSequence CurrencyManager::C_MovingUnitsToBar(Ref<SceneObject> item, size_t currencyItem) {
  SceneObject* unit = item.Get();
  if (!unit) co_return;
  const Vec3 p0 = unit->position();
  const double start = world().time();
  const float duration = currencyMovementDuration;
  while (world().time() < start + duration) {
    unit = item.Get();
    if (!unit) co_return;
    // The icon is read again every frame: a counter that moves bends the path.
    if (const SceneObject* icon = IconOf(ItemAt(currencyItem))) {
      const float t = static_cast<float>((world().time() - start) / duration);
      const float e = EasingEquations::Evaluate(t, currencyMovementMotionType.MotionType,
                                                currencyMovementMotionType.easingEquationsParameters);
      unit->SetPosition(Vec3::LerpUnclamped(p0, icon->position(), e));
    }
    co_await NextFrame();
  }
  // Switched off where it stands, not snapped onto the icon: free again.
  if ((unit = item.Get())) unit->SetActive(false);
  const CurrencyItem* target = ItemAt(currencyItem);
  if (!target) co_return;
  StartSequence(C_ColoringText(target->additionColor, TextOf(target)));
  StartSequence(C_EnlargingTransform(IconOf(target), targetIconScale));
  StartSequence(C_EnlargingTransform(TextObjectOf(target), targetTextScale));
}

TimedSequence CurrencyManager::C_EnlargingTransform(Ref<SceneObject> trans, Vec3 targetScale) {
  const float half = scaleDuration * 0.5f;
  SceneObject* o = trans.Get();
  if (!o) co_return;
  double start = world().time();
  const Vec3 s0 = o->localScale();
  while (world().time() < start + half) {
    if (!(o = trans.Get())) co_return;
    const float f = static_cast<float>((world().time() - start) / half);
    o->SetLocalScale(Vec3::Lerp(s0, targetScale, f));
    co_await NextFrame();
  }
  if (!(o = trans.Get())) co_return;
  o->SetLocalScale(targetScale);
  start = world().time();
  while (world().time() < start + half) {
    if (!(o = trans.Get())) co_return;
    const float f = static_cast<float>((world().time() - start) / half);
    o->SetLocalScale(Vec3::Lerp(targetScale, Vec3::One(), f));
    co_await NextFrame();
  }
  // Every pulse settles at 1, not at the scale it began from.
  if ((o = trans.Get())) o->SetLocalScale(Vec3::One());
}

TimedSequence CurrencyManager::C_ColoringText(ColorRGBA targetColor, Ref<TextLabel> text) {
  TextLabel* label = text.Get();
  if (!label) co_return;
  const float half = scaleDuration * 0.5f;
  const double start = world().time();
  const ColorRGBA c0 = label->color;
  while (world().time() < start + half) {
    if (!(label = text.Get())) co_return;
    const float f = static_cast<float>((world().time() - start) / half);
    label->SetColor(ColorRGBA::Lerp(c0, targetColor, f));
    co_await NextFrame();
  }
  if ((label = text.Get())) label->SetColor(targetColor);
}

TimedSequence CurrencyManager::C_IncreasingText(size_t currencyItem, float duration) {
  const CurrencyItem* item = ItemAt(currencyItem);
  const Currency* currency = item ? item->currency.Get() : nullptr;
  Ref<TextLabel> text = TextOf(item);
  if (!currency || !text) co_return;
  // The ledger stored the new amount before this started. A counter text
  // that is not a number (a placeholder from scene data) counts from 0.
  int32_t startValue = 0;
  ParseAmount(text->text, startValue);
  const int32_t targetValue = world().prefs().Get(currency->GetID(), 0);
  const double start = world().time();
  while (world().time() < start + duration) {
    TextLabel* label = text.Get();
    if (!label) co_return;
    const double f = std::clamp((world().time() - start) / duration, 0.0, 1.0);
    const double value = startValue + (static_cast<double>(targetValue) - startValue) * f;
    label->SetText(FormatAmount(RoundHalfEven(value)));
    co_await NextFrame();
  }
  if (TextLabel* label = text.Get()) label->SetText(FormatAmount(targetValue));
}

}  // namespace hd
