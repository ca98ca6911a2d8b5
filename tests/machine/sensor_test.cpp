// The dig sensor: targeting by the forward ray, the dig animation's strikes,
// the energy guard and the strike cost, gates, and skill pick-ups.
#include "SensorFixture.h"

#include "AllocationCount.h"
#include "core/UiAnimation.h"
#include "core/UiPanel.h"
#include "skills/InventorySkillData.h"
#include "skills/InventorySystem.h"
#include "skills/PickableSkill.h"
#include "skills/SkillButton.h"
#include "shell/LevelManager.h"

namespace hd::test {
namespace {

TEST_F(SensorTest, TheDigClipStrikesTheTargetUntilItDiesThenTheSensorStandsDown) {
  Tile* tile = AddTile(1);
  Frame();
  EXPECT_EQ(Target(), tile->object());
  EXPECT_TRUE(Outlined(tile));
  EXPECT_TRUE(Digging());

  UntilStrike();
  EXPECT_EQ(data->MachineEnergy, 90);
  EXPECT_EQ(tile->curHealth, 200);  // the default digging power of 100
  EXPECT_GT(vcam->GetNoise()->amplitudeGain, 0);  // the strike shakes the camera

  UntilStrike();
  UntilStrike();
  EXPECT_TRUE(tile->IsDead());
  EXPECT_EQ(data->MachineEnergy, 70);
  EXPECT_EQ(prefs->Get("TILE_-1", -5), 1);  // a tile missing from the registry saves under -1
  Frame();
  // The dead tile's collider is off: the ray passes, the sensor stands down holding it.
  EXPECT_EQ(Target(), tile->object());
  EXPECT_FALSE(Outlined(tile));
  EXPECT_FALSE(Digging());

  sensor->HitTile();  // a strike the clip still delivers lands on it, without a second death
  EXPECT_EQ(data->MachineEnergy, 60);
  EXPECT_EQ(tile->curHealth, 0);
}

// The finished level runs on through the level-end wait and the load. A
// strike already swinging when the next-level button is pressed must land on
// nothing: its energy and its tile would be saved into the next level.
TEST_F(SensorTest, AStrikeInFlightWhenTheLevelEndsLandsOnNothingAndSavesNothing) {
  // The level cycle, and the save store, machine data and dig loop listening to it.
  LevelManager* levels = world.CreateObject("LevelManager")->AddComponent<LevelManager>();
  for (Behaviour* b : std::initializer_list<Behaviour*>{SaveManager::instance.Get(), data, sensor}) {
    b->SetEnabled(false);
    b->SetEnabled(true);
  }
  // As the machine's dig clip: leaving the dig state waits for the clip's end.
  animator->transitions[1].hasExitTime = true;
  Tile* tile = AddTile(1, 100);
  Frames(5);
  ASSERT_TRUE(Digging());
  ASSERT_EQ(data->MachineEnergy, 100);  // the hammer is still in the air
  levels->FinishLevel();
  EXPECT_FALSE(prefs->Has("MACHINE_FUEL_BAR"));
  Frames(60);
  EXPECT_FALSE(Digging());
  EXPECT_EQ(data->MachineEnergy, 100);
  EXPECT_FALSE(tile->IsDead());
  EXPECT_FALSE(prefs->Has("TILE_-1"));
  EXPECT_FALSE(prefs->Has("MACHINE_FUEL_BAR"));
}

TEST_F(SensorTest, TheEveryFrameStepMakesNoHeapAllocation) {
  if (!AllocationCounting()) GTEST_SKIP() << "allocations are not counted in this build";
  Tile* a = AddTile(1, 300, 0);
  AddTile(1, 300, 5);
  Frames(3);
  const size_t before = AllocationCount();
  for (int i = 0; i < 22; ++i) {
    // Aim at a tile, turn to another, at nothing, and back.
    sensor->tileRaycaster->SetLocalPosition({static_cast<float>(i % 3) * 5, 0.5f, 0});
    sensor->InteractCurrentTile();
  }
  EXPECT_EQ(AllocationCount(), before);
  EXPECT_EQ(Target(), a->object());  // the last step aimed at A again
}

TEST_F(SensorTest, WithoutEnergyItStandsDownUnlessTheHighSpeedDigRuns) {
  Tile* tile = AddTile(1);
  Frames(2);
  ASSERT_TRUE(Digging());
  data->SetMachineEnergy(0);
  Frame();
  EXPECT_FALSE(Digging());
  EXPECT_FALSE(Outlined(tile));
  EXPECT_EQ(Target(), tile->object());

  SkillListener::instance->PerformSkill(std::string(SkillKeys::DigSpeed_Skill));
  Frame();
  EXPECT_TRUE(Digging());
  EXPECT_TRUE(Outlined(tile));
  for (int i = 0; i < 50; ++i) Frame();  // a second of strikes, for free
  EXPECT_EQ(data->MachineEnergy, 0);
  EXPECT_LT(tile->curHealth, 300);

  highDig->End();
  Frame();
  EXPECT_FALSE(Digging());
}

TEST_F(SensorTest, AStrikeCostsTenEvenWhenLessIsLeftAndStillLands) {
  Tile* tile = AddTile(1);
  Frames(2);
  data->SetMachineEnergy(5);
  data->SetDiggingPower(40);
  sensor->HitTile();
  EXPECT_EQ(data->MachineEnergy, 0);
  EXPECT_EQ(tile->curHealth, 260);
  EXPECT_EQ(prefs->Get("MACHINE_FUEL_BAR", -1), 0);
}

TEST_F(SensorTest, TheRayReachesTwoUnitsAndTheOutlineFollowsTheTarget) {
  Tile* far = AddTile(2.5f);
  Frame();
  EXPECT_EQ(Target(), nullptr);
  EXPECT_FALSE(Digging());
  EXPECT_FALSE(Outlined(far));

  // Turning from A to B moves the outline in one frame.
  Tile* a = AddTile(1, 300, 0);
  Tile* b = AddTile(1, 300, 5);
  Frame();
  EXPECT_TRUE(Outlined(a));
  sensor->tileRaycaster->SetLocalPosition({5, 0.5f, 0});
  Frame();
  EXPECT_EQ(Target(), b->object());
  EXPECT_FALSE(Outlined(a));
  EXPECT_TRUE(Outlined(b));

  // Empty space keeps the target with its outline off ...
  sensor->tileRaycaster->SetLocalPosition({10, 0.5f, 0});
  Frame();
  EXPECT_EQ(Target(), b->object());
  EXPECT_FALSE(Outlined(b));
  EXPECT_FALSE(Digging());
  // ... a wall that is neither a tile nor a gate clears it.
  sensor->tileRaycaster->SetLocalPosition({5, 0.5f, 0});
  Frame();
  Box("Wall", {5, 0.5f, 0.7f}, {1, 1, 0.2f});
  Frame();
  EXPECT_EQ(Target(), nullptr);
  EXPECT_FALSE(Outlined(b));
  EXPECT_FALSE(Digging());
}

TEST_F(SensorTest, AGateTakesOnePointPerStrikeWhateverTheDiggingPower) {
  Gate* gate = AddGate(1, 3);
  Frames(2);
  EXPECT_EQ(Target(), gate->object());
  EXPECT_TRUE(Digging());
  data->SetDiggingPower(1000);
  sensor->HitTile();
  EXPECT_EQ(gate->currentHealth, 2);
  sensor->HitTile();
  EXPECT_EQ(gate->currentHealth, 1);
}

TEST_F(SensorTest, PickingASkillShowsTheInventoryAndPulsesItsButtonsHalfASecondLater) {
  UiSystem* ui = InstallUi(world);
  SceneObject* skills = world.CreateObject("SkillData");
  auto* bomb = skills->AddComponent<InventorySkillData>();
  bomb->id = std::string(SkillKeys::Bomb_Skill);
  auto* radar = world.CreateObject("Radar")->AddComponent<InventorySkillData>();
  radar->id = std::string(SkillKeys::Radar_Skill);
  world.CreateObject("Inventory")->AddComponent<InventorySystem>();
  SceneObject* ui_canvas = world.CreateObject("Canvas");
  ui_canvas->AddComponent<UiCanvas>();
  SceneObject* panelObject = world.CreateObject("SkillInventory", ui_canvas);
  auto* panel = panelObject->AddComponent<UiPanel>();
  panel->HideImmediate();
  sensor->skillInventoryUI = panel;
  auto button = [&](InventorySkillData* d) {
    SceneObject* o = world.CreateObject("Button", panelObject);
    o->AddComponent<RectTransform>();
    o->AddComponent<UiAnimation>();
    o->AddComponent<SkillButton>()->inventoryItem.data = d;
    return o;
  };
  SceneObject* bombButton = button(bomb);
  SceneObject* otherBombButton = button(bomb);
  SceneObject* radarButton = button(radar);

  SceneObject* pickup = Holder("BombPickup");
  pickup->SetPosition({0, 0.5f, 0.3f});  // inside the sensor's volume
  pickup->AddComponent<SphereCollider>()->isTrigger = true;
  pickup->AddComponent<PickableSkill>()->data = bomb;
  pickup->SetActive(true);
  Frames(2);
  EXPECT_FALSE(pickup->activeSelf());  // picked
  EXPECT_TRUE(panel->Visible());
  EXPECT_FALSE(ui->IsPulsing(*bombButton));
  Frames(20);  // 0.44 s
  EXPECT_FALSE(ui->IsPulsing(*bombButton));
  Frames(6);  // past 0.5 s; a pulse lasts 0.25 s
  EXPECT_TRUE(ui->IsPulsing(*bombButton));
  EXPECT_TRUE(ui->IsPulsing(*otherBombButton));
  EXPECT_FALSE(ui->IsPulsing(*radarButton));
}

}  // namespace
}  // namespace hd::test
