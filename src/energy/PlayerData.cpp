/*
 * Holds the live energy, capacity and digging power, loads them from the prefs store in Awake and
 * writes them back as whole numbers. Energy changes pass through ClampEnergy, which returns the
 * exact bounds, so the tests for empty and full can use plain equality. _isCharging links the
 * charging pad to the full-charge reaction: SetChargingState sets it, and reaching capacity clears
 * it through CompleteCharge. Running empty leads to ShowDrained, while the operations that set or
 * add energy lead to HideDrained.
 */
#include "energy/PlayerData.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "core/Log.h"
#include "core/Mathf.h"
#include "core/TypeRegistry.h"
#include "core/UiPanel.h"
#include "core/World.h"
#include "energy/FuelBar.h"
#include "compass/CompassManager.h"
#include "rewards/CurrencyManager.h"
#include "shell/LevelManager.h"
#include "shell/PlayerPrefKeys.h"
#include "shell/SFXManager.h"
#include "shell/SaveManager.h"

namespace hd {
namespace {

// Stored values are whole units, truncated toward zero; a float beyond the
// 32-bit range is held at its end rather than left to undefined conversion.
int32_t Whole(float value) {
  // Truncation makes 99.9 into 99 and -3.7 into -3; NaN has no integer value and becomes 0.
  if (std::isnan(value)) return 0;
  // The limit is 2^31 because a float cannot hold 2147483647 exactly.
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

std::string NumberText(float value) {
  char buf[32];
  // Nine significant digits are enough to identify a 32-bit float, and 100 still prints as "100".
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
  return buf;
}

// Through the save manager, which writes and flushes; without one the key
// is written and flushed here, so the value is not lost.
void Save(World& world, void (SaveManager::*save)(int), std::string_view key, float value) {
  // The member pointer selects which of the manager's save methods receives the whole number.
  if (SaveManager* saves = SaveManager::instance.Get()) {
    (saves->*save)(Whole(value));
    return;
  }
  world.prefs().Set(key, Whole(value));
  world.prefs().Flush();
}

}  // namespace

HD_COMPONENT(PlayerData, Behaviour) {
  type.Field("tutorial", &PlayerData::tutorial)
      .Field("lowBatteryPopup", &PlayerData::lowBatteryPopup)
      .Field("defultEnergyValue", &PlayerData::defultEnergyValue)
      .Field("defultPowerValue", &PlayerData::defultPowerValue)
      .Field("batteryEmptySFX", &PlayerData::batteryEmptySFX)
      .Field("batteryFullSFX", &PlayerData::batteryFullSFX)
      .Field("isSnow", &PlayerData::isSnow)
      .Method("SetMachineEnergy", &PlayerData::SetMachineEnergy)
      .Method("FillMachineEnergy", &PlayerData::FillMachineEnergy)
      .Method("IncreaseMachineEnergy", &PlayerData::IncreaseMachineEnergy)
      .Method("ReduceMachineEnergy", &PlayerData::ReduceMachineEnergy)
      .Method("SetChargingState", &PlayerData::SetChargingState)
      .Method("SetMachineEnergyCapacity", &PlayerData::SetMachineEnergyCapacity)
      .Method("SetDiggingPower", &PlayerData::SetDiggingPower);
}

// Capacity has to be loaded before energy, since ClampEnergy limits against it; with capacity
// still 0, any stored energy would become 0. Stored energy 150 with capacity 100 loads as 100.
void PlayerData::Awake() {
  instace = this;
  const PrefsStore& prefs = world().prefs();
  DiggingPower = static_cast<float>(prefs.Get(PlayerPrefKeys::DiggingPower, Whole(defultPowerValue)));
  MachineEnergyCapacity = static_cast<float>(prefs.Get(PlayerPrefKeys::MachineFuelCapacity, Whole(defultEnergyValue)));
  Log::Info(NumberText(MachineEnergyCapacity));
  MachineEnergy = ClampEnergy(static_cast<float>(prefs.Get(PlayerPrefKeys::MachineFuelBar, Whole(defultEnergyValue))));
  // Writing the values back puts the defaults in the store on a first run, where other code reads
  // them, such as the gauge's capacity label.
  SaveFuelBar();
  SaveDiggingPower();
  SaveFuelCapacity();
}

// The first subscription is made here, because OnEnable does nothing until started_ is set; later
// enables subscribe through OnEnable.
void PlayerData::Start() {
  started_ = true;
  Subscribe();
  // A level left drained starts drained.
  if (MachineEnergy == 0) ShowDrained();
}

void PlayerData::OnEnable() {
  if (started_) Subscribe();
}

void PlayerData::OnDisable() { Unsubscribe(); }

void PlayerData::Subscribe() {
  if (LevelManager* levels = LevelManager::Instance.Get()) {
    // Removing first keeps a repeated call from registering the handler twice.
    levels->OnLevelEnd.Remove(this, &PlayerData::OnLevelEnd);
    levels->OnLevelEnd.Add(this, &PlayerData::OnLevelEnd);
  }
}

void PlayerData::Unsubscribe() {
  if (LevelManager* levels = LevelManager::Instance.Get()) levels->OnLevelEnd.Remove(this, &PlayerData::OnLevelEnd);
}

void PlayerData::Update() {
  if (!tutorial) return;
  const CurrencyManager* ledger = CurrencyManager::Instance.Get();
  CompassManager* compass = CompassManager::instace.Get();
  // Asked again every frame while at least one bone is held, even after ShowDrained has asked for
  // the station.
  if (ledger && compass && ledger->GetCurrencyAmount("Bone") > 0) compass->LookAt(TargetType::Musuem);
}

void PlayerData::OnLevelEnd(bool /*won*/) {
  // Power bought in a level lasts only for that level.
  DiggingPower = defultPowerValue;
  // Stored as well, or the next Awake would load the bought power again.
  SaveDiggingPower();
}

float PlayerData::ClampEnergy(float value) const {
  // NaN would equal neither 0 nor the capacity, so the empty and full checks would both miss it.
  if (std::isnan(value)) value = 0;
  // The inner Max keeps the upper bound from falling below the lower one. With capacity 100, 130
  // becomes 100 and -5 becomes 0.
  return Mathf::Clamp(value, 0.0f, Mathf::Max(MachineEnergyCapacity, 0.0f));
}

void PlayerData::SetChargingState() {
  // A machine that is already full starts no charge, so stepping onto the pad then triggers no
  // gauge pulse.
  if (MachineEnergy < MachineEnergyCapacity) _isCharging = true;
}

// Changes the value in memory without saving it, and does not complete a charge even at capacity.
void PlayerData::SetMachineEnergy(float value) {
  MachineEnergy = ClampEnergy(value);
  HideDrained();
}

void PlayerData::FillMachineEnergy(float amount) {
  if (MachineEnergy == MachineEnergyCapacity) return;
  MachineEnergy = ClampEnergy(amount);
  // Only a charge in progress counts; reaching capacity without the flag gives no pulse, save or
  // sound.
  if (MachineEnergy == MachineEnergyCapacity && _isCharging) {
    CompleteCharge();
    PlaySFX(batteryFullSFX);
  }
  HideDrained();
}

// With capacity 100, 99.8 plus 0.5 is clamped to exactly 100 and completes the charge. Further
// steps at 100 find _isCharging cleared and do not complete it again.
void PlayerData::IncreaseMachineEnergy(float amount) {
  MachineEnergy = ClampEnergy(MachineEnergy + amount);
  if (MachineEnergy == MachineEnergyCapacity && _isCharging) CompleteCharge();
  HideDrained();
}

void PlayerData::ReduceMachineEnergy(float amount) {
  MachineEnergy = ClampEnergy(MachineEnergy - amount);
  SaveFuelBar();
  // The clamp makes this test reliable: 0.3 minus 0.5 gives exactly 0, not -0.2.
  if (MachineEnergy != 0) return;
  PlaySFX(batteryEmptySFX);
  ShowDrained();
}

// Changes memory only; this class itself stores the capacity just in Awake.
void PlayerData::SetMachineEnergyCapacity(float value) { MachineEnergyCapacity = value; }

void PlayerData::SetDiggingPower(float value) { DiggingPower = value; }

void PlayerData::CompleteCharge() {
  if (FuelBar* gauge = FuelBar::Instance.Get()) gauge->OnFuelIsFilled();
  SaveFuelBar();
  // Cleared so that one charge notifies the gauge once.
  _isCharging = false;
}

void PlayerData::ShowDrained() {
  if (UiPanel* panel = lowBatteryPopup.Get(); panel && !panel->Visible()) panel->Show();
  if (!tutorial) return;
  if (CompassManager* compass = CompassManager::instace.Get()) compass->LookAt(TargetType::GasStation);
}

void PlayerData::HideDrained() {
  if (UiPanel* panel = lowBatteryPopup.Get(); panel && panel->Visible()) panel->Hide();
  CompassManager* compass = CompassManager::instace.Get();
  // Not limited to the tutorial, because ArenaManager::OnExitMusuem can point the compass at the
  // station outside it too.
  if (compass && compass->GetCurrentTarget() == TargetType::GasStation) compass->CheckArrived();
}

void PlayerData::SaveFuelBar() {
  // The stored level loses its fraction: 41.7 is saved, and later loaded, as 41.
  Save(world(), &SaveManager::SaveMachineFuelBar, PlayerPrefKeys::MachineFuelBar, MachineEnergy);
}

void PlayerData::SaveDiggingPower() {
  Save(world(), &SaveManager::SaveDiggingPower, PlayerPrefKeys::DiggingPower, DiggingPower);
}

void PlayerData::SaveFuelCapacity() {
  Save(world(), &SaveManager::SaveMachineFuelCapacity, PlayerPrefKeys::MachineFuelCapacity, MachineEnergyCapacity);
}

void PlayerData::PlaySFX(const SFXClip& clip) {
  if (SFXManager* sfx = SFXManager::Instance.Get()) sfx->PlayClip(clip);
}

}  // namespace hd
