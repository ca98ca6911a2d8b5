// The machine's energy, capacity and power: loading, saving, draining,
// charging, and the tutorial compass.
#include <gtest/gtest.h>

#include "energy/EnergyFixture.h"
#include "rewards/CurrencyManager.h"
#include "shell/LevelManager.h"
#include "shell/PlayerPrefKeys.h"

namespace hd {
namespace {

using test::EnergyWorld;

// Each row builds its own world, writes the stored values first and only then makes the machine,
// because the machine takes them in as it starts. Values set later would not count as loaded.
TEST(PlayerData, LoadsStoredValuesOrDefaultsAndSavesAllThreeAtOnce) {
  struct Case {
    int capacity, energy, power;  // -1: nothing stored
    float wantCapacity, wantEnergy, wantPower;
  } cases[] = {
      {-1, -1, -1, 100, 100, 100},  // first run: the defaults
      {150, 80, 300, 150, 80, 300},
      {60, 90, -1, 60, 60, 100},  // stored energy above the stored capacity is clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    EnergyWorld w;
    // The guards leave the key absent for -1, so the default path is taken instead of a stored
    // negative number.
    if (c.capacity >= 0) w.prefs().Set(PlayerPrefKeys::MachineFuelCapacity, c.capacity);
    if (c.energy >= 0) w.prefs().Set(PlayerPrefKeys::MachineFuelBar, c.energy);
    if (c.power >= 0) w.prefs().Set(PlayerPrefKeys::DiggingPower, c.power);
    PlayerData* data = w.MakeMachine();
    EXPECT_EQ(data->GetMachineEnergyCapacity(), c.wantCapacity);
    EXPECT_EQ(data->GetMachineEnergy(), c.wantEnergy);
    EXPECT_EQ(data->DiggingPower, c.wantPower);
    // Loading also writes back what it settled on. In the third row the stored energy of 90
    // becomes 60, and the missing power key is created with 100.
    EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::MachineFuelCapacity), static_cast<int>(c.wantCapacity));
    EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::MachineFuelBar), static_cast<int>(c.wantEnergy));
    EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::DiggingPower), static_cast<int>(c.wantPower));
    // The capacity has to be the last info line of the start, "60" in the third row. Another info
    // message logged after it would break this check.
    EXPECT_EQ(Log::Lines(LogLevel::Info).back(), std::to_string(static_cast<int>(c.wantCapacity)));
    EXPECT_EQ(PlayerData::instace.Get(), data);
  }
}

TEST(PlayerData, AStrikeThatEmptiesTheMachineSoundsOnceAndShowsThePanel) {
  EnergyWorld w;
  w.prefs().Set(PlayerPrefKeys::MachineFuelBar, 5);
  PlayerData* data = w.MakeMachine(true);
  // Taken after the machine is made, so sounds from its start do not count. It is also the index
  // in Sources at which the next sound lands.
  const int before = w.sounds.Played();
  // 5 minus 10 stops at 0 and does not go negative.
  data->ReduceMachineEnergy(10);
  EXPECT_EQ(data->GetMachineEnergy(), 0);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::MachineFuelBar, -1), 0);
  EXPECT_EQ(w.sounds.Played() - before, 1);
  EXPECT_EQ(w.sounds.sfx->Sources[static_cast<size_t>(before)]->clip, "empty");
  EXPECT_TRUE(w.lowBattery->Visible());
  EXPECT_EQ(w.compass->GetCurrentTarget(), TargetType::GasStation);

  // A strike above zero saves, truncated, and plays nothing.
  data->SetMachineEnergy(47.9f);
  EXPECT_FALSE(w.lowBattery->Visible());
  EXPECT_EQ(w.compass->GetCurrentTarget(), TargetType::Null);  // guidance to the station ended
  data->ReduceMachineEnergy(10);
  // 47.9 minus 10 is 37.9, and the fraction is dropped instead of rounded to 38.
  EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::MachineFuelBar), 37);
  EXPECT_EQ(w.sounds.Played() - before, 1);
}

TEST(PlayerData, AMachineLeftDrainedStartsDrained) {
  // The panel shows in both runs, but only the tutorial's machine also turns the compass to the
  // station.
  for (bool tutorial : {false, true}) {
    EnergyWorld w;
    w.prefs().Set(PlayerPrefKeys::MachineFuelBar, 0);
    w.MakeMachine(tutorial);
    EXPECT_TRUE(w.lowBattery->Visible());
    EXPECT_EQ(w.compass->GetCurrentTarget(), tutorial ? TargetType::GasStation : TargetType::Null);
  }
}

TEST(PlayerData, AChargeByTheStationCompletesExactlyOnce) {
  EnergyWorld w;
  w.prefs().Set(PlayerPrefKeys::MachineFuelBar, 40);
  PlayerData* data = w.MakeMachine();
  const int before = w.sounds.Played();
  data->SetChargingState();
  EXPECT_TRUE(data->_isCharging);
  // Taken as amounts, the first step would lift 40 to 100 and finish the charge at once. As
  // levels, all three stay below the capacity and leave the charge open.
  for (float level : {60.f, 80.f, 99.5f}) data->FillMachineEnergy(level);
  EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::MachineFuelBar), 40);  // charging steps are not saved
  EXPECT_EQ(w.sounds.Played(), before);
  data->FillMachineEnergy(120);  // the argument is a level: clamped to the capacity
  EXPECT_EQ(data->GetMachineEnergy(), 100);
  EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::MachineFuelBar), 100);
  EXPECT_FALSE(data->_isCharging);
  EXPECT_EQ(w.sounds.Played() - before, 1);
  EXPECT_EQ(w.sounds.sfx->Sources[static_cast<size_t>(before)]->clip, "full");

  // Full: further fills do nothing, not even hide the panel.
  w.lowBattery->ShowImmediate();
  // A full machine refuses to begin a charge, so the fills that follow have nothing to complete
  // and cannot repeat the sound.
  data->SetChargingState();
  EXPECT_FALSE(data->_isCharging);
  data->FillMachineEnergy(100);
  // A level below the current energy does not drain a full machine.
  data->FillMachineEnergy(50);
  EXPECT_EQ(data->GetMachineEnergy(), 100);
  EXPECT_TRUE(w.lowBattery->Visible());
  EXPECT_EQ(w.sounds.Played() - before, 1);
}

TEST(PlayerData, ACapacityChargeCompletesOnlyAfterSetChargingState) {
  EnergyWorld w;
  w.prefs().Set(PlayerPrefKeys::MachineFuelBar, 90);
  PlayerData* data = w.MakeMachine();
  // 90 plus 20 is clamped to 100. Reaching the capacity is not enough to complete a charge, since
  // the flag set by SetChargingState is missing.
  data->IncreaseMachineEnergy(20);
  EXPECT_EQ(data->GetMachineEnergy(), 100);
  EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::MachineFuelBar), 90);  // no charge begun: not saved

  // The drain leaves 70, the first increase makes 80 and the second, 130 before clamping, ends at
  // 100. Only that last step meets both conditions, an open charge and a full machine, so it saves
  // and clears the flag.
  data->ReduceMachineEnergy(30);
  data->SetChargingState();
  data->IncreaseMachineEnergy(10);  // leaving early keeps the charge open
  data->IncreaseMachineEnergy(50);
  EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::MachineFuelBar), 100);
  EXPECT_FALSE(data->_isCharging);

  // Unlike a fill, an increase of a full machine still hides the panel.
  w.lowBattery->ShowImmediate();
  data->IncreaseMachineEnergy(5);
  EXPECT_FALSE(w.lowBattery->Visible());
}

TEST(PlayerData, ALowerCapacityLeavesEnergyAboveItUntilTheNextClamp) {
  EnergyWorld w;
  PlayerData* data = w.MakeMachine();
  data->SetMachineEnergyCapacity(80);
  EXPECT_EQ(data->GetMachineEnergy(), 100);
  // 100 minus 5 is 95, still above the new capacity, so the clamp gives 80. Had the energy been
  // cut when the capacity fell, the result would be 75.
  data->ReduceMachineEnergy(5);
  EXPECT_EQ(data->GetMachineEnergy(), 80);
}

TEST(PlayerData, PowerBoughtInALevelLastsOnlyForThatLevel) {
  EnergyWorld w;
  // The level cycle is made before the machine, whose power is reset when this manager raises its
  // end event.
  LevelManager* levels = w.world.CreateObject("Shell")->AddComponent<LevelManager>();
  PlayerData* data = w.MakeMachine();
  data->SetDiggingPower(250);
  levels->OnLevelEnd.Raise(true);
  EXPECT_EQ(data->DiggingPower, 100);
  // The level's save manager has deleted the key and writes no level key
  // after the end: the next level reads the default.
  EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::DiggingPower, 100), 100);
}

TEST(PlayerData, InTheTutorialAHeldBoneKeepsTheCompassOnTheMuseum) {
  EnergyWorld w;
  SceneObject* hud = w.world.CreateObject("HUD");
  hud->AddComponent<CurrencyManager>();
  w.MakeMachine(true);
  w.Tick();
  EXPECT_EQ(w.compass->GetCurrentTarget(), TargetType::Null);
  w.prefs().Set("Bone", 1);
  w.Tick();
  EXPECT_EQ(w.compass->GetCurrentTarget(), TargetType::Musuem);
  // The number of bones has not changed since the last tick, yet the compass returns to the
  // museum. The target is therefore enforced from frame to frame, and not just when a bone is
  // picked up.
  w.compass->LookAt(TargetType::GasStation);
  w.Tick();
  EXPECT_EQ(w.compass->GetCurrentTarget(), TargetType::Musuem);
}

TEST(PlayerData, WithoutASaveManagerValuesAreStillStored) {
  EnergyWorld w;
  // The save manager is switched off and destroyed and a frame is run before the machine exists,
  // so the machine starts and drains without one.
  w.saves->object()->SetActive(false);
  w.world.Destroy(w.saves->object());
  w.Tick();
  w.prefs().Set(PlayerPrefKeys::MachineFuelBar, 30);
  PlayerData* data = w.MakeMachine();
  data->ReduceMachineEnergy(12.5f);
  // 30 minus 12.5 is 17.5, stored as 17.
  EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::MachineFuelBar), 17);
  EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::DiggingPower), 100);
}

}  // namespace
}  // namespace hd
