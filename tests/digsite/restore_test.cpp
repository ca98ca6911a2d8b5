// The level restore the save manager runs when a level scene starts: tiles
// by their saved state, broken gates, and the machine's values.
#include <gtest/gtest.h>

#include <optional>

#include "core/UiPanel.h"
#include "digsite/DigSiteFixture.h"
#include "energy/PlayerData.h"
#include "shell/PlayerPrefKeys.h"

namespace hd::test {
namespace {

TEST(LevelRestore, EachTileComesBackByItsSavedState) {
  struct Case {
    std::optional<int> state;  // TILE_1; none: a first visit
    bool tileOn, pickup;
  } cases[] = {
      {std::nullopt, true, true},
      {0, true, true},
      {1, false, true},  // dug: its uncovered pick-up waits where it stood
      {2, false, false},  // dug and collected
      {3, true, false},   // not a state: left alone, nothing made
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state.value_or(-1));
    DigSiteWorld w;
    w.MakeTile(100, 2);
    Tile* tile = w.MakeTile(100, 2, CollectableType::Bone, PickableType::Bone, {2, 0, 5});
    if (c.state) w.world.prefs().Set("TILE_1", *c.state);
    w.world.prefs().Set("TILE_2", 1);  // beyond the registry: never read
    w.Start();
    EXPECT_EQ(tile->object()->activeSelf(), c.tileOn);
    ASSERT_EQ(static_cast<bool>(tile->hiddenObject), c.pickup);
    if (c.pickup) {
      SceneObject* pickup = tile->hiddenObject->object();
      EXPECT_TRUE(pickup->activeInHierarchy());
      EXPECT_EQ(pickup->position(), Vec3(2, 0, 5));
      EXPECT_EQ(pickup->GetComponent<Collider>()->enabled(), !c.tileOn);  // reachable where no tile stands
      pickup->GetComponent<Pickable>()->Pick();
      EXPECT_EQ(w.Stored("TILE_1"), 2);
    }
    EXPECT_TRUE(w.saves->tiles[0]->object()->activeSelf());
  }
}

TEST(LevelRestore, BrokenGatesAreSimplyAbsent) {
  DigSiteWorld w;
  Gate* standing = w.MakeGate(3);
  Gate* broken = w.MakeGate(3);
  Gate* odd = w.MakeGate(3);
  w.world.prefs().Set("DESTRUCTABLE_1", 1);
  w.world.prefs().Set("DESTRUCTABLE_2", 2);  // only 1 means destroyed
  w.Start();
  EXPECT_TRUE(standing->object()->activeSelf());
  EXPECT_FALSE(broken->object()->activeSelf());
  EXPECT_TRUE(odd->object()->activeSelf());
  // No debris and no sound: it was never destroyed in this scene.
  EXPECT_FALSE(broken->destructableGate->activeSelf());
  EXPECT_EQ(w.sounds.Played(), 0);
}

struct MachineCase {
  std::optional<int> power, capacity, energy;
  float wantPower, wantCapacity, wantEnergy;
  bool panel;
};

TEST(LevelRestore, TheMachineGetsItsStoredValuesAndADrainedOneKeepsItsPanel) {
  const MachineCase cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, 100, 100, 100, false},  // first visit: the defaults
      {300, 150, 80, 300, 150, 80, false},
      {std::nullopt, 150, 0, 100, 150, 0, true},
  };
  for (const MachineCase& c : cases) {
    DigSiteWorld w;
    w.MakeTile(100, 1);
    if (c.power) w.world.prefs().Set(PlayerPrefKeys::DiggingPower, *c.power);
    if (c.capacity) w.world.prefs().Set(PlayerPrefKeys::MachineFuelCapacity, *c.capacity);
    if (c.energy) w.world.prefs().Set(PlayerPrefKeys::MachineFuelBar, *c.energy);
    UiPanel* panel = w.world.CreateObject("LowBattery")->AddComponent<UiPanel>();
    panel->HideImmediate();
    SceneObject* machine = w.world.CreateObject("Machine");
    machine->SetActive(false);
    PlayerData* data = machine->AddComponent<PlayerData>();
    data->lowBatteryPopup = panel;
    machine->SetActive(true);
    w.Start();
    EXPECT_EQ(data->DiggingPower, c.wantPower);
    EXPECT_EQ(data->MachineEnergyCapacity, c.wantCapacity);
    EXPECT_EQ(data->MachineEnergy, c.wantEnergy);
    EXPECT_EQ(panel->Visible(), c.panel);
  }
}

TEST(LevelRestore, ASceneWithoutMachineDataStillRestoresItsTilesAndGates) {
  DigSiteWorld w;
  Tile* tile = w.MakeTile(100, 1);
  Gate* gate = w.MakeGate(2);
  w.world.prefs().Set("TILE_0", 2);
  w.world.prefs().Set("DESTRUCTABLE_0", 1);
  w.world.prefs().Set(PlayerPrefKeys::MachineFuelBar, 40);
  w.Start();
  EXPECT_TRUE(Log::Contains("no PlayerData"));
  EXPECT_FALSE(tile->object()->activeSelf());
  EXPECT_FALSE(gate->object()->activeSelf());
}

}  // namespace
}  // namespace hd::test
