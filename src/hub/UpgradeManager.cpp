/*
 * Sells digging power and energy capacity for the stored "Cash" and turns the counts of purchases
 * into tiers, bars, price labels and machine models. Each frame Update works out the progress
 * through both current tiers and, from it, the price step that the next purchase charges. A power
 * purchase checks its tier at once, through SetMachineLevel; a capacity purchase only raises its
 * count, and Update calls SetEnergyLevel once the eased energy bar passes kTierFilled. The two
 * tracks also end differently: the machine index stays on the last tier and a flag marks it full,
 * while the energy index steps past the end of the list. Start has to come before Update, as it
 * records the camera positions the offsets are added to.
 */
#include "hub/UpgradeManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/Mathf.h"
#include "core/ParticleEffect.h"
#include "core/SceneObject.h"
#include "core/TextLabel.h"
#include "core/TypeRegistry.h"
#include "core/UiImage.h"
#include "core/World.h"
#include "energy/FuelBar.h"
#include "energy/PlayerData.h"
#include "machine/TractorBattery.h"
#include "rewards/CurrencyManager.h"
#include "shell/AnalyticsManager.h"
#include "shell/PlayerPrefKeys.h"
#include "shell/SFXManager.h"
#include "shell/SaveManager.h"
#include "util/TarvelUtilities.h"

namespace hd {

HD_RECORD(MachineLevels) {
  type.Field("startLevel", &MachineLevels::startLevel)
      .Field("levelTarget", &MachineLevels::levelTarget)
      .Field("levelPrices", &MachineLevels::levelPrices)
      .Field("machineIcon", &MachineLevels::machineIcon)
      .Field("machinePrefab", &MachineLevels::machinePrefab);
}

HD_RECORD(EnergyLevels) {
  type.Field("startLevel", &EnergyLevels::startLevel)
      .Field("levelTarget", &EnergyLevels::levelTarget)
      .Field("levelPrices", &EnergyLevels::levelPrices)
      .Field("energyIcon", &EnergyLevels::energyIcon)
      .Field("energyUpgradeIndex", &EnergyLevels::energyUpgradeIndex);
}

// Only settings, references and the two purchase counts with their tier indices are registered.
// Price steps, remapped progress, camera positions and isMachineLoaded are left out, as they are
// worked out at run time.
HD_COMPONENT(UpgradeManager, Behaviour) {
  type.Field("energyPriceText", &UpgradeManager::energyPriceText)
      .Field("digginPriceText", &UpgradeManager::digginPriceText)
      .Field("upgradeCameraTransform", &UpgradeManager::upgradeCameraTransform)
      .Field("storeCameraTransform", &UpgradeManager::storeCameraTransform)
      .Field("machineIcon", &UpgradeManager::machineIcon)
      .Field("machineLevelProgressFill", &UpgradeManager::machineLevelProgressFill)
      .Field("energyIcon", &UpgradeManager::energyIcon)
      .Field("energyLevelProgressFill", &UpgradeManager::energyLevelProgressFill)
      .Field("playerTransform", &UpgradeManager::playerTransform)
      .Field("machineLevels", &UpgradeManager::machineLevels)
      .Field("energyLevels", &UpgradeManager::energyLevels)
      .Field("upgradeAnimationDuration", &UpgradeManager::upgradeAnimationDuration)
      .Field("upgradeAnimationCurve", &UpgradeManager::upgradeAnimationCurve)
      .Field("visualUpgradeParticles", &UpgradeManager::visualUpgradeParticles)
      .Field("powerUpgradeParticles", &UpgradeManager::powerUpgradeParticles)
      .Field("upgradeSFX", &UpgradeManager::upgradeSFX)
      .Field("energyLevel", &UpgradeManager::energyLevel)
      .Field("diggingPowerLevel", &UpgradeManager::diggingPowerLevel)
      .Field("currentMachineLevel", &UpgradeManager::currentMachineLevel)
      .Field("currentEnergyLevel", &UpgradeManager::currentEnergyLevel)
      .Method("UpgradeDiggingPower", &UpgradeManager::UpgradeDiggingPower)
      .Method("UpgradeMachineEnergyCapacity", &UpgradeManager::UpgradeMachineEnergyCapacity);
}

namespace {

using Keys = PlayerPrefKeys;

// A price as the store compares and deducts it: truncated toward zero,
// kept within the range of the stored amounts.
int32_t Truncated(float price) {
  // Both tests are negated so that NaN, which fails every comparison, is caught by the first one
  // and gives the minimum; casting it, or a value out of range, would be undefined. In range the
  // fraction is dropped: 99.9 becomes 99, both as the cash needed and as the amount deducted.
  if (!(price > -2147483648.0f)) return std::numeric_limits<int32_t>::min();
  if (!(price < 2147483648.0f)) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(price);
}

// The entry of a price step, or the last one when the list is shorter;
// none for a tier without prices.
template <class Tier>
const Vec2* PriceEntry(const Tier& tier, int step) {
  if (tier.levelPrices.empty()) return nullptr;
  const size_t last = tier.levelPrices.size() - 1;
  // A negative step reads the first entry. With three prices, step 1 reads entry 1, while steps 3
  // and 4 both read entry 2.
  const size_t i = step < 0 ? 0 : static_cast<size_t>(step);
  return &tier.levelPrices[i < last ? i : last];
}

// A template over both tier records, so they must keep the same names for levelTarget and
// startLevel. The second test matches Progress, which returns 1 for a tier without length: with
// start 5 and target 5 the tier is complete even at a count of 0, so the bar and this test agree.
template <class Tier>
bool TierComplete(int32_t count, const Tier& tier) {
  return count >= tier.levelTarget || tier.levelTarget <= tier.startLevel;
}

// The digits of a price (see FormatPrice) into `out`; returns their length.
size_t FormatPriceInto(char* out, size_t size, float price) {
  const double v = static_cast<double>(price) + 0.0;  // + 0.0: no "-0"
  const double magnitude = std::fabs(v);
  // Digits before the point, counting at least one: 150 has a log10 of about 2.18, so 3, which
  // leaves 4 decimals and prints "150.0000". Values below 1 skip the logarithm, since that of 0 is
  // minus infinity.
  const int whole = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  const int decimals = whole >= 7 ? 0 : 7 - whole;
  int n = std::snprintf(out, size, "%.*f", decimals, v);
  if (n < 0) n = 0;
  // snprintf returns the length it wanted, not the length it wrote, so a longer result is cut to
  // what the buffer holds before the terminator.
  size_t len = static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
  // Zeros are stripped only when there is a decimal point; without this test 1250000 would shrink
  // to 125. "12.50000" becomes "12.5", and "150.0000" first becomes "150." and then loses the
  // point too.
  if (std::memchr(out, '.', len)) {
    while (len > 0 && out[len - 1] == '0') --len;
    if (len > 0 && out[len - 1] == '.') --len;
  }
  if (len == 2 && out[0] == '-' && out[1] == '0') {  // a tiny negative rounded away
    out[0] = '0';
    len = 1;
  }
  out[len] = '\0';
  return len;
}

}  // namespace

// How far the count has come between start and target: 13 purchases in a tier from 10 to 20 give
// 0.3. A count beyond the target gives more than 1, which PriceStep and the fill setters clamp for
// themselves.
float UpgradeManager::Progress(int32_t count, int32_t start, int32_t target) {
  // Tiers set in scene data may be empty; their length divides here.
  if (target <= start) return 1;
  return TarvelUtilities::Remap(static_cast<float>(count), static_cast<float>(start), static_cast<float>(target), 0, 1);
}

// Cuts the tier into kPriceSteps equal parts: 0.3 * 5 = 1.5 gives step 1. The upper clamp matters
// at the end of a tier, where a progress of 1 would give step 5, one past the last; negative
// progress gives step 0.
int UpgradeManager::PriceStep(float progress) {
  return static_cast<int>(Mathf::Clamp(progress * kPriceSteps, 0.0f, static_cast<float>(kPriceSteps - 1)));
}

std::string UpgradeManager::FormatPrice(float price) {
  char buf[64];
  const size_t len = FormatPriceInto(buf, sizeof buf, price);
  return std::string(buf, len);
}

// The label's own text is compared as well as the price, so a label that was blanked or set to
// "Full!" in between is written again even at an unchanged price. The remembered price starts as
// NaN, which equals nothing, so the first call always gets past the early return.
void UpgradeManager::ShowPrice(TextLabel* label, const Vec2* entry, ShownPrice& shown) {
  if (!label) return;
  if (!entry) {
    if (!label->text.empty()) label->SetText({});
    return;
  }
  if (entry->y == shown.price && label->text == shown.text) return;
  // Built on the stack and written only when it changed: the labels are
  // refreshed every frame.
  char buf[128];
  size_t len = FormatPriceInto(buf, sizeof buf, entry->y);
  // One byte is held back for the terminator, and the suffix is cut to the room left after the
  // digits.
  const size_t room = sizeof buf - 1 - len;
  const size_t suffix = kPriceSuffix.size() < room ? kPriceSuffix.size() : room;
  std::memcpy(buf + len, kPriceSuffix.data(), suffix);
  len += suffix;
  buf[len] = '\0';
  if (label->text != std::string_view(buf, len)) label->SetText(std::string(buf, len));
  shown.price = entry->y;
  shown.text = label->text;
}

void UpgradeManager::ShowFull(TextLabel* label) {
  if (label && label->text != kFullText) label->SetText(std::string(kFullText));
}

// ---------------------------------------------------------------- lifecycle

void UpgradeManager::Awake() { instance = this; }

// Saved values replace those from the scene only where their key exists, so a new game keeps the
// scene's. LoadMachine comes last because it picks the model and icon by the machine index
// restored here. The fills start from the bar images, so the easing goes on from what is shown.
void UpgradeManager::Start() {
  if (const SceneObject* cam = upgradeCameraTransform.Get()) oldUpgradeCamPosition = cam->localPosition();
  if (const SceneObject* cam = storeCameraTransform.Get()) oldStoreCamPosition = cam->localPosition();
  if (const UiImage* bar = machineLevelProgressFill.Get()) machineFill_ = bar->FillFraction();
  if (const UiImage* bar = energyLevelProgressFill.Get()) energyFill_ = bar->FillFraction();

  const PrefsStore& prefs = world().prefs();
  if (prefs.Has(Keys::MachineLevel)) currentMachineLevel = prefs.Get(Keys::MachineLevel);
  if (prefs.Has(Keys::EnergyLevel)) currentEnergyLevel = prefs.Get(Keys::EnergyLevel);
  if (prefs.Has(Keys::CurrentPowerLevel)) diggingPowerLevel = prefs.Get(Keys::CurrentPowerLevel);
  if (prefs.Has(Keys::CurrentCapacityLevel)) energyLevel = prefs.Get(Keys::CurrentCapacityLevel);
  LoadMachine();
}

void UpgradeManager::Update() {
  ResetCameraOffset();
  UpdateEnergyData();
  UpdateMachineData();
}

// ---------------------------------------------------------------- tiers

const MachineLevels* UpgradeManager::MachineTier() const {
  if (currentMachineLevel < 0 || static_cast<size_t>(currentMachineLevel) >= machineLevels.size()) return nullptr;
  return &machineLevels[static_cast<size_t>(currentMachineLevel)];
}

const EnergyLevels* UpgradeManager::EnergyTier() const {
  if (currentEnergyLevel < 0 || static_cast<size_t>(currentEnergyLevel) >= energyLevels.size()) return nullptr;
  return &energyLevels[static_cast<size_t>(currentEnergyLevel)];
}

// Full by its flag, or by a tier index with no tier behind it: a crash after
// the last battery tier was reached can leave the index stored without the
// (unflushed) flag, and a build with fewer tiers can meet an older save.
bool UpgradeManager::MachineFull() const {
  // A false result guarantees that MachineTier() is not null. LoadMachine, UpdateMachineData and
  // UpgradeDiggingPower dereference it on that strength, so dropping the second test would break
  // them. EnergyFull gives UpgradeMachineEnergyCapacity the same guarantee for EnergyTier().
  return world().prefs().Has(Keys::isMachineLevelFull) || !MachineTier();
}

bool UpgradeManager::EnergyFull() const { return world().prefs().Has(Keys::isEnergyLevelFull) || !EnergyTier(); }

// The clamp keeps the stored fill in 0..1 even when the progress it eases towards is larger: 22
// purchases in a tier from 10 to 20 give 1.2, yet the bar stops at full.
void UpgradeManager::SetMachineFill(float fill) {
  machineFill_ = Mathf::Clamp01(fill);
  if (UiImage* bar = machineLevelProgressFill.Get()) bar->SetFillAmount(machineFill_);
}

void UpgradeManager::SetEnergyFill(float fill) {
  energyFill_ = Mathf::Clamp01(fill);
  if (UiImage* bar = energyLevelProgressFill.Get()) bar->SetFillAmount(energyFill_);
}

// ---------------------------------------------------------------- the machine's model

SceneObject* UpgradeManager::CurrentModel() const {
  if (SceneObject* model = model_.Get()) return model;
  const SceneObject* holder = playerTransform.Get();
  return holder ? holder->GetChild(0) : nullptr;
}

SceneObject* UpgradeManager::SwapModel(const Ref<SceneObject>& prefab) {
  SceneObject* holder = playerTransform.Get();
  const SceneObject* original = prefab.Get();
  // Without a model to show, the machine keeps the one it has.
  if (!holder || !original) return nullptr;
  // The old model is looked up before model_ is given the copy; afterwards CurrentModel would
  // return the new one and that would be destroyed instead.
  if (SceneObject* old = CurrentModel()) world().Destroy(old);
  // Destruction waits for the end of the frame; until then the old model is
  // still the holder's first child, so the copy is remembered here.
  SceneObject* copy = world().Instantiate(*original, holder);
  model_ = copy;
  return copy;
}

// Looked up anew on each call rather than kept, because SwapModel replaces the model and the
// battery component found under it.
TractorBattery* UpgradeManager::Battery() const {
  if (const SceneObject* model = CurrentModel()) return model->GetComponentInChildren<TractorBattery>(true);
  return nullptr;
}

// Brings back the look that SetMachineLevel had left. A full machine shows its tier's own model.
// Below that, the index has already moved on, so the model comes from one tier earlier: at index 2
// the model is that of tier 1 and the icon that of tier 2. At a stored index of 0 the scene's own
// model stays.
void UpgradeManager::LoadMachine() {
  const PrefsStore& prefs = world().prefs();
  // No grow animation plays when loading.
  if (MachineFull()) {
    // An empty list also counts as full, and back() on it would be undefined.
    if (machineLevels.empty()) return;
    // Full past the end of the list: the last tier's model, the top one.
    const MachineLevels& tier = MachineTier() ? *MachineTier() : machineLevels.back();
    SwapModel(tier.machinePrefab);
    if (UiImage* icon = machineIcon.Get()) icon->SetSprite(tier.machineIcon);
    ShowFull(digginPriceText.Get());
    SetMachineFill(1);
  } else if (prefs.Get(Keys::MachineLevel, 0) != 0) {
    // The model earned by the last completed tier, the icon of the current one.
    if (currentMachineLevel >= 1) SwapModel(machineLevels[static_cast<size_t>(currentMachineLevel - 1)].machinePrefab);
    if (UiImage* icon = machineIcon.Get()) icon->SetSprite(MachineTier()->machineIcon);
  }
}

// ---------------------------------------------------------------- every frame

void UpgradeManager::ResetCameraOffset() {
  // The upgrade camera eases to its goal and the store camera is set directly. Both add to the
  // positions recorded in Start, not to the current ones, so the offset does not pile up from
  // frame to frame.
  const float tier = static_cast<float>(currentMachineLevel);
  if (SceneObject* cam = upgradeCameraTransform.Get()) {
    // Completing the last tier leaves the index where it is, so the flag supplies that tier's
    // unit: with three tiers the index ends at 2 and the camera backs off by 3.
    const float extra = world().prefs().Has(Keys::isMachineLevelFull) ? 1.0f : 0.0f;
    const Vec3 goal{oldUpgradeCamPosition.x, oldUpgradeCamPosition.y, oldUpgradeCamPosition.z + tier + extra};
    cam->SetLocalPosition(Vec3::Lerp(cam->localPosition(), goal, Mathf::Clamp01(world().deltaTime() * kCameraRate)));
  }
  if (SceneObject* cam = storeCameraTransform.Get())
    cam->SetLocalPosition({oldStoreCamPosition.x, oldStoreCamPosition.y, oldStoreCamPosition.z + tier});
}

void UpgradeManager::UpdateEnergyData() {
  // The share of the remaining distance covered this frame: 0.02 s at a rate of 10 gives 0.2, so a
  // bar at 0.5 heading for 1 moves to 0.6. The clamp makes a long frame land on the goal instead
  // of overshooting it.
  const float rate = Mathf::Clamp01(world().deltaTime() * kBarRate);
  if (const EnergyLevels* tier = EnergyTier()) {
    remappedEnergyLevel = Progress(energyLevel, tier->startLevel, tier->levelTarget);
    SetEnergyFill(Mathf::Lerp(energyFill_, remappedEnergyLevel, rate));
    // Easing only approaches its goal, so waiting for exactly 1 could take very long; a threshold
    // just below ends the wait. The bar alone does not decide: SetEnergyLevel still checks the
    // count, since 29 of 30 purchases also fill the bar past 0.95.
    if (energyFill_ > kTierFilled) SetEnergyLevel();
  } else {
    SetEnergyFill(1);
  }
  // Fetched again because SetEnergyLevel may have moved the index, possibly past the last tier,
  // where there is no price left to show.
  const EnergyLevels* tier = EnergyTier();
  if (!tier) {
    ShowFull(energyPriceText.Get());
    return;
  }
  currentCapacityLevel = PriceStep(remappedEnergyLevel);
  ShowPrice(energyPriceText.Get(), PriceEntry(*tier, currentCapacityLevel), shownEnergyPrice_);
}

void UpgradeManager::UpdateMachineData() {
  // A full machine needs no refresh here: its bar and label were set when it was loaded or when
  // the last tier was completed.
  if (MachineFull()) return;
  const MachineLevels& tier = *MachineTier();
  remappedMachineLevel = Progress(diggingPowerLevel, tier.startLevel, tier.levelTarget);
  SetMachineFill(Mathf::Lerp(machineFill_, remappedMachineLevel, Mathf::Clamp01(world().deltaTime() * kBarRate)));
  currentPowerLevel = PriceStep(remappedMachineLevel);
  ShowPrice(digginPriceText.Get(), PriceEntry(tier, currentPowerLevel), shownMachinePrice_);
}

// ---------------------------------------------------------------- purchases

void UpgradeManager::UpgradeDiggingPower() {
  // The checks that can refuse a purchase all come before the first change, so a refused one
  // leaves counts, cash and saved values as they were.
  if (MachineFull()) return;
  const MachineLevels& tier = *MachineTier();
  const Vec2* entry = PriceEntry(tier, currentPowerLevel);
  if (!entry) return;
  const int32_t price = Truncated(entry->y);
  PrefsStore& prefs = world().prefs();
  if (prefs.Get("Cash", 0) < price) return;

  if (SFXManager* sfx = SFXManager::Instance.Get()) sfx->PlayClip(upgradeSFX);
  SaveManager* saves = SaveManager::instance.Get();
  ++diggingPowerLevel;
  if (saves) saves->SavePowerLevel(diggingPowerLevel);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get()) analytics->PowerUpgradedEvent(diggingPowerLevel);
  if (PlayerData* data = PlayerData::instace.Get()) {
    // The entry's x is added to the power in play, so purchases add up; its y was the price.
    data->SetDiggingPower(data->DiggingPower + entry->x);
    if (saves) saves->SaveDiggingPower(static_cast<int32_t>(data->DiggingPower));
  }
  if (CurrencyManager* ledger = CurrencyManager::Instance.Get()) ledger->DeductCurrency("Cash", price);
  SetMachineLevel();
  // The tier effect takes precedence: while it is playing, the smaller purchase effect is not
  // started.
  const ParticleEffect* visual = visualUpgradeParticles.Get();
  if (!(visual && visual->isPlaying()))
    if (ParticleEffect* particles = powerUpgradeParticles.Get()) particles->Play();
}

// Called after each power purchase and moves on by at most one tier per call. The swap uses the
// tier just completed and has to come before the index is raised; LoadMachine relies on this
// pairing when it reads the model from one tier back.
void UpgradeManager::SetMachineLevel() {
  const MachineLevels* tier = MachineTier();
  if (tier && TierComplete(diggingPowerLevel, *tier)) {
    PrefsStore& prefs = world().prefs();
    if (prefs.Has(Keys::isMachineLevelFull)) {
      ShowFull(digginPriceText.Get());
      SetMachineFill(1);
    } else {
      AnimateMachineOnUpgrade(SwapModel(tier->machinePrefab));
      // Completing the last tier keeps the index valid, so MachineTier() still finds that tier's
      // model on the next load; the flag alone records that it is finished.
      if (static_cast<size_t>(currentMachineLevel) + 1 >= machineLevels.size()) {
        ShowFull(digginPriceText.Get());
        SetMachineFill(1);
        prefs.Set(Keys::isMachineLevelFull, 1);
        prefs.Flush();
        return;
      }
      ++currentMachineLevel;
      prefs.Set(Keys::MachineLevel, currentMachineLevel);
      // The new tier's bar starts empty, and UpdateMachineData eases it up from there.
      SetMachineFill(0);
      if (UiImage* icon = machineIcon.Get()) icon->SetSprite(MachineTier()->machineIcon);
    }
  }
  isMachineLoaded = true;
}

// SwapModel hands over null when it made no copy, and then there is nothing to animate. The flag
// is set at the end of SetMachineLevel, after the swap.
void UpgradeManager::AnimateMachineOnUpgrade(SceneObject* machine) {
  if (machine && isMachineLoaded) StartSequence(C_AnimateUpdatedMachine(machine));
}

// Grows a machine or battery model by multiplying the scale it had at the start by the curve, so
// it must be started on a model at its resting size. With a scale of 2 and a curve value of 0.5,
// the model is drawn at 1. The Ref is held across frames and asked again after each wait, because
// the model may be destroyed meanwhile.
TimedSequence UpgradeManager::C_AnimateUpdatedMachine(Ref<SceneObject> machine) {
  SceneObject* o = machine.Get();
  if (!o) co_return;
  const double start = world().time();
  const Vec3 scale = o->localScale();
  if (ParticleEffect* particles = visualUpgradeParticles.Get()) particles->Play();
  // A curve without keys reads 0 throughout and would leave the model
  // invisible: without a curve there is no grow.
  if (upgradeAnimationCurve.keys.empty()) co_return;
  const float duration = upgradeAnimationDuration;
  // A duration of 0 never enters the loop, so the division inside is not reached and the model
  // goes straight to the curve's end value.
  while (world().time() < start + duration) {
    SceneObject* m = machine.Get();
    if (!m) co_return;  // replaced again meanwhile
    m->SetLocalScale(scale * upgradeAnimationCurve.Evaluate(static_cast<float>((world().time() - start) / duration)));
    co_await NextFrame();
  }
  // The grow ends on the curve's value at 1, exactly (the recorded scale
  // when the curve ends on 1): stopping on the scale of the last frame drawn
  // would leave each new model a little off its size, by however far that
  // frame fell short of the end.
  if (SceneObject* m = machine.Get()) m->SetLocalScale(scale * upgradeAnimationCurve.Evaluate(1));
}

void UpgradeManager::UpgradeMachineEnergyCapacity() {
  if (EnergyFull()) return;
  const EnergyLevels& tier = *EnergyTier();
  const Vec2* entry = PriceEntry(tier, currentCapacityLevel);
  if (!entry) return;
  const int32_t price = Truncated(entry->y);
  if (world().prefs().Get("Cash", 0) < price) return;

  if (SFXManager* sfx = SFXManager::Instance.Get()) sfx->PlayClip(upgradeSFX);
  SaveManager* saves = SaveManager::instance.Get();
  ++energyLevel;
  if (saves) saves->SaveCapacityLevel(energyLevel);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get()) analytics->EnergyUpgradedEvent(energyLevel);
  PlayerData* data = PlayerData::instace.Get();
  if (data) {
    data->SetMachineEnergyCapacity(data->MachineEnergyCapacity + entry->x);
    // Comes after the capacity is set and reads it back, so the purchase also fills the machine up
    // to its new capacity.
    data->SetMachineEnergy(data->MachineEnergyCapacity);
  }
  if (CurrencyManager* ledger = CurrencyManager::Instance.Get()) ledger->DeductCurrency("Cash", price);
  if (data && saves) saves->SaveMachineFuelCapacity(static_cast<int32_t>(data->MachineEnergyCapacity));
  if (FuelBar* gauge = FuelBar::Instance.Get()) gauge->OnFuelCapacityUpgraded();
  const ParticleEffect* visual = visualUpgradeParticles.Get();
  if (!(visual && visual->isPlaying()))
    if (ParticleEffect* particles = powerUpgradeParticles.Get()) particles->Play();
}

// Runs on every frame in which the energy bar is past kTierFilled, so it must do no harm when
// repeated: with the tier still incomplete it only sets the icon again.
void UpgradeManager::SetEnergyLevel() {
  PrefsStore& prefs = world().prefs();
  if (prefs.Has(Keys::EnergyLevel)) currentEnergyLevel = prefs.Get(Keys::EnergyLevel);
  const EnergyLevels* tier = EnergyTier();
  if (!tier) {
    // The stored tier is past the list: full, whatever the flag says.
    ShowFull(energyPriceText.Get());
    SetEnergyFill(1);
    return;
  }
  if (TierComplete(energyLevel, *tier)) {
    if (prefs.Has(Keys::isEnergyLevelFull)) {
      ShowFull(energyPriceText.Get());
      SetEnergyFill(1);
    } else {
      // Raised and stored before the battery is switched on, so the new index picks the battery
      // model. With three tiers, completing the last one stores index 3, which EnergyFull
      // recognises even without the flag.
      ++currentEnergyLevel;
      prefs.Set(Keys::EnergyLevel, currentEnergyLevel);
      if (TractorBattery* battery = Battery()) {
        battery->ActivateBattary(currentEnergyLevel);
        // The battery list may be shorter than the list of tiers; past its end nothing grows.
        if (static_cast<size_t>(currentEnergyLevel) < battery->battries.size())
          if (SceneObject* model = battery->battries[static_cast<size_t>(currentEnergyLevel)].Get())
            StartSequence(C_AnimateUpdatedMachine(model));
      }
      if (static_cast<size_t>(currentEnergyLevel) >= energyLevels.size()) {
        prefs.Set(Keys::isEnergyLevelFull, 1);
        // Leaves before the icon is set, so the last tier's icon stays; on the next frame
        // UpdateEnergyData finds no tier and shows the full bar and label.
        return;
      }
      // Emptying the bar takes it back below kTierFilled, so the next tier cannot be completed
      // until the bar has climbed again.
      SetEnergyFill(0);
    }
  }
  if (const EnergyLevels* now = EnergyTier())
    if (UiImage* icon = energyIcon.Get()) icon->SetSprite(now->energyIcon);
}

}  // namespace hd
