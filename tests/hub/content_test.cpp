// The hub as every level scene (build indices 1 to 4) brings it: the zones'
// volumes bound to their handlers, the museum's target within the bones the
// field hides, tier tables whose prices rise tier by tier and level by
// level, the machine's model in its holder, and the real machine on the
// real pad and in the real museum.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "compass/CompassManager.h"
#include "core/Log.h"
#include "core/ParticleEffect.h"
#include "core/CameraBrain.h"
#include "core/Physics.h"
#include "core/Startup.h"
#include "core/UiButton.h"
#include "core/UiPanel.h"
#include "core/VirtualCamera.h"
#include "core/World.h"
#include "digsite/Tile.h"
#include "energy/PlayerData.h"
#include "hub/ArenaManager.h"
#include "hub/MuseumManager.h"
#include "hub/UpgradeManager.h"
#include "core/AnimationController.h"
#include "machine/TractorBattery.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/InstallAudio.h"
#include "platform/input/InstallInput.h"
#include "platform/physics/InstallPhysics.h"
#include "platform/scene/SceneManagerImpl.h"
#include "platform/store/PrefsStores.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/vcam/VirtualCameras.h"
#include "shell/LevelManager.h"
#include "shell/PlayerPrefKeys.h"
#include "shell/SaveManager.h"
#include "util/CustomTrigger.h"

namespace hd::test {
namespace {

using Keys = PlayerPrefKeys;

// One level scene opened directly, with the services it runs on.
struct Level {
  explicit Level(int buildIndex, std::shared_ptr<PrefsStore> store = std::make_shared<MemoryPrefsStore>()) {
    Log::SetEcho(false);
    Log::Clear();
    Physics::gravity = {0, -9.81f, 0};
    world.SetPrefs(std::move(store));
    world.SetScreenSize({1280, 720});
    InstallInput(world);
    InstallPhysics(world);
    InstallUi(world);
    InstallAudio(world, false);
    InstallAnimation(world);
    InstallVirtualCameras(world);
    InstallTweens(world);
    scenes = std::make_unique<SceneManagerImpl>(HD_CONTENT_DIR, world);
    scenes->waitForReads = true;
    Startup::RunAll(world);
    loaded = scenes->LoadScene(buildIndex);
    Frames(2);
    arena = world.FindFirst<ArenaManager>();
    upgrades = UpgradeManager::instance.Get();
    museum = MuseumManager::instance.Get();
    data = PlayerData::instace.Get();
  }
  ~Level() { scenes.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1 / 60.f);
  }
  int BoneTiles() const {
    int bones = 0;
    for (const Ref<Behaviour>& t : SaveManager::instance->tiles)
      if (const auto* tile = dynamic_cast<const Tile*>(t.Get()); tile && tile->pickableType == PickableType::Bone) ++bones;
    return bones;
  }
  // The volume of a zone, found by the handler its enter event is bound to.
  CustomTrigger* Zone(SceneObject* near) const {
    for (CustomTrigger* t : world.FindAll<CustomTrigger>(true))
      if (t->object()->IsChildOf(near)) return t;
    return nullptr;
  }
  std::string Errors() const {
    std::string out;
    for (const std::string& e : Log::Lines(LogLevel::Error)) out += e + "\n";
    return out;
  }

  World world;
  std::unique_ptr<SceneManagerImpl> scenes;
  bool loaded = false;
  ArenaManager* arena = nullptr;
  UpgradeManager* upgrades = nullptr;
  MuseumManager* museum = nullptr;
  PlayerData* data = nullptr;
};

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, BringsAWholeHubWiredToItsZones) {
  Level level(GetParam());
  ASSERT_TRUE(level.loaded) << level.Errors();
  ASSERT_TRUE(level.arena && level.upgrades && level.museum && level.data);
  EXPECT_EQ(level.Errors(), "");
  ArenaManager& arena = *level.arena;
  for (const Ref<VirtualCamera>* cam : {&arena.upgradeModeCam, &arena.storeModeCam, &arena.musuemModeCam})
    ASSERT_TRUE(*cam);
  ASSERT_TRUE(arena.machineUpgradeCards && arena.StoreWindow && arena.statueTransform);
  ASSERT_TRUE(arena.upgradeZoneTransform && arena.storeZoneTransform && arena.chargingParticleSystem);
  EXPECT_EQ(arena.playerTransform.Get(), level.data->object());
  EXPECT_EQ(arena.museumManager.Get(), level.museum);
  EXPECT_GT(arena.chargingAmount, 0);
  ASSERT_EQ(arena.skillButtons.size(), 3u);
  for (const Ref<UiButton>& b : arena.skillButtons) EXPECT_TRUE(b);

  // The museum: a reachable target, its layers covering the whole skeleton, a group of fans per bone.
  const MuseumManager& museum = *level.museum;
  EXPECT_GT(museum.targetBones, 0);
  EXPECT_LE(museum.targetBones, level.BoneTiles()) << "the field hides too few bones for the target";
  ASSERT_EQ(museum.dinasourLayers.size(), static_cast<size_t>(museum.targetBones));
  std::set<const SceneObject*> parts;
  for (const DinasourLayer& layer : museum.dinasourLayers) {
    EXPECT_FALSE(layer.parts.empty());
    for (const Ref<SceneObject>& p : layer.parts) parts.insert(p.Get());
  }
  EXPECT_EQ(parts.size(), 12u);
  EXPECT_FALSE(parts.count(nullptr));
  ASSERT_EQ(museum.fans.size(), static_cast<size_t>(museum.targetBones));
  for (const FansPerBone& group : museum.fans) EXPECT_FALSE(group.fans.empty());

  // The machine: the shop swaps the first child of the model's holder, the
  // model; the compass knows the station, the museum and the shop.
  const SceneObject* holder = level.upgrades->playerTransform.Get();
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->parent(), level.data->object());
  EXPECT_EQ(holder->childCount(), 1u);
  EXPECT_TRUE(holder->GetChild(0)->GetComponent<TractorBattery>());
  CompassManager* compass = CompassManager::instace.Get();
  ASSERT_TRUE(compass && compass->slopSeparatorTransform);
  std::set<TargetType> types;
  for (const Target& t : compass->targets)
    if (t.targetTransform) types.insert(t.targetType);
  EXPECT_EQ(types, (std::set<TargetType>{TargetType::GasStation, TargetType::Musuem, TargetType::UpgradeShop}));

  // Each zone's volume reaches its handlers.
  CustomTrigger* museumZone = level.Zone(museum.object());
  CustomTrigger* shopZone = level.Zone(level.upgrades->object());
  CustomTrigger* storeZone = level.Zone(arena.storeZoneTransform->parent());
  CustomTrigger* pad = level.Zone(arena.chargingParticleSystem->object()->parent());
  ASSERT_TRUE(museumZone && shopZone && storeZone && pad);
  museumZone->OnEnter.Raise(nullptr);
  EXPECT_EQ(arena.musuemModeCam->priority, 11);
  museumZone->OnExit.Raise(nullptr);
  EXPECT_EQ(arena.musuemModeCam->priority, 0);
  shopZone->OnEnter.Raise(nullptr);
  EXPECT_EQ(arena.upgradeModeCam->priority, 11);
  EXPECT_TRUE(arena.machineUpgradeCards->activeInHierarchy());
  shopZone->OnExit.Raise(nullptr);
  EXPECT_FALSE(arena.machineUpgradeCards->activeSelf());
  storeZone->OnEnter.Raise(nullptr);
  EXPECT_TRUE(arena.StoreWindow->activeInHierarchy());
  EXPECT_FALSE(arena.skillButtons[0]->interactable);
  storeZone->OnExit.Raise(nullptr);
  EXPECT_FALSE(arena.StoreWindow->activeSelf());
  EXPECT_TRUE(arena.skillButtons[0]->interactable);
  level.data->SetMachineEnergy(10);
  pad->OnEnter.Raise(nullptr);
  pad->OnStay.Raise(nullptr);
  EXPECT_NEAR(level.data->MachineEnergy, 10 + arena.chargingAmount, 1e-4f);
  EXPECT_EQ(level.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Values(1, 2, 3, 4));

// What a level charges for each step of each tier.
std::vector<float> Prices(const UpgradeManager& u) {
  std::vector<float> out;
  for (const MachineLevels& t : u.machineLevels)
    for (const Vec2& p : t.levelPrices) out.push_back(p.y);
  for (const EnergyLevels& t : u.energyLevels)
    for (const Vec2& p : t.levelPrices) out.push_back(p.y);
  return out;
}

TEST(HubContent, PricesRiseTierByTierAndLevelByLevelAndTheLastDigSiteIsTheLargest) {
  std::vector<std::vector<float>> levels;
  std::vector<size_t> tiles;
  for (int index = 1; index <= 4; ++index) {
    Level level(index);
    ASSERT_TRUE(level.upgrades) << index;
    const UpgradeManager& u = *level.upgrades;
    ASSERT_EQ(u.machineLevels.size(), 2u);
    ASSERT_EQ(u.energyLevels.size(), 2u);
    // Each later tier begins where the one before ended, costs more, and
    // has a model of its own.
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_LT(u.machineLevels[i].startLevel, u.machineLevels[i].levelTarget);
      EXPECT_LT(u.energyLevels[i].startLevel, u.energyLevels[i].levelTarget);
      EXPECT_TRUE(u.machineLevels[i].machinePrefab) << index;
    }
    EXPECT_EQ(u.machineLevels[1].startLevel, u.machineLevels[0].levelTarget);
    EXPECT_EQ(u.energyLevels[1].startLevel, u.energyLevels[0].levelTarget);
    EXPECT_NE(u.machineLevels[0].machinePrefab.Get(), u.machineLevels[1].machinePrefab.Get());
    const std::vector<float> p = Prices(u);
    ASSERT_EQ(p.size(), 20u);
    for (size_t i = 1; i < p.size(); ++i) {
      if (i % 10 == 0) continue;  // the battery tiers start over
      EXPECT_GT(p[i], p[i - 1]) << "level " << index << ", price " << i;
    }
    // A battery model for every tier index, the one past the last included.
    EXPECT_GE(level.upgrades->CurrentModel()->GetComponent<TractorBattery>()->battries.size(),
              u.energyLevels.size() + 1);
    levels.push_back(p);
    tiles.push_back(SaveManager::instance->tiles.size());
  }
  for (size_t l = 1; l < levels.size(); ++l)
    for (size_t i = 0; i < levels[l].size(); ++i)
      EXPECT_GT(levels[l][i], levels[l - 1][i]) << "build index " << l + 1 << ", price " << i;
  EXPECT_LT(tiles[1], tiles[2]);
  EXPECT_LT(tiles[2], tiles[3]);
}

// The machine's pick-up reach is a volume of its own layer: the zones count
// the machine's body once, so the pad charges once per physics step.
TEST(HubContent, TheRealMachineOnThePadChargesOncePerPhysicsStep) {
  Level level(2);
  ASSERT_TRUE(level.arena);
  PlayerData& data = *level.data;
  SceneObject* machine = data.object();
  const Vec3 pad = level.arena->chargingParticleSystem->object()->parent()->position();
  data.SetMachineEnergy(20);
  machine->SetPosition({pad.x, machine->position().y, pad.z});
  level.Frames(1);
  const float before = data.MachineEnergy;
  const int steps = 25;  // half a second of physics steps of 0.02 s
  level.Frames(30);
  EXPECT_NEAR(data.MachineEnergy - before, steps * level.arena->chargingAmount, level.arena->chargingAmount * 1.01f);
  EXPECT_TRUE(level.arena->chargingParticleSystem->isPlaying());
}

// The bones that complete the skeleton: the view goes from the museum's
// camera to the skeleton's for the celebration, and back.
TEST(HubContent, DrivingIntoTheRealMuseumHandsOverTheBonesAndShowsTheCelebration) {
  Level level(3);
  ASSERT_TRUE(level.arena);
  const int target = level.museum->targetBones;
  level.world.prefs().Set("Bone", target);
  SceneObject* machine = level.data->object();
  const Vec3 zone = level.Zone(level.museum->object())->object()->position();
  machine->SetPosition({zone.x, machine->position().y, zone.z});
  level.Frames(3);
  EXPECT_EQ(level.world.prefs().Get("Bone", -1), 0);
  EXPECT_EQ(level.world.prefs().Get(Keys::StatueProgression), target);
  const CameraBrain* brain = level.world.FindFirst<CameraBrain>();
  ASSERT_TRUE(brain);
  EXPECT_EQ(brain->ActiveVirtualCamera(), level.arena->musuemModeCam.Get());
  level.Frames(static_cast<int>((0.5f + target * 0.3f + 0.5f) * 60));
  EXPECT_EQ(level.museum->currentBones, target);
  EXPECT_TRUE(LevelManager::Instance->isNextButtonActive());
  EXPECT_EQ(brain->ActiveVirtualCamera(), level.museum->dinosurViewCam.Get());
  level.Frames(5 * 60);
  EXPECT_EQ(brain->ActiveVirtualCamera(), level.arena->musuemModeCam.Get());
}

// A completed machine tier replaces the model and nothing else: the new
// model wears the stored battery, its animator is the one the dig sensor
// drives, and the machine keeps its probes, sounds and compass.
TEST(HubContent, TheRealMachineTakesItsNextModelWithTheStoredBattery) {
  auto store = std::make_shared<MemoryPrefsStore>();
  store->Set(Keys::CurrentPowerLevel, 4);
  store->Set(Keys::EnergyLevel, 1);
  store->Set("Cash", 10000);
  Level level(2, store);
  ASSERT_TRUE(level.upgrades);
  SceneObject* machine = level.data->object();
  std::vector<std::string> others;
  for (size_t i = 1; i < machine->childCount(); ++i) others.push_back(machine->GetChild(i)->name);
  const SceneObject* before = level.upgrades->CurrentModel();
  level.upgrades->UpgradeDiggingPower();
  level.Frames(3);
  SceneObject* model = level.upgrades->CurrentModel();
  ASSERT_NE(model, before);
  EXPECT_EQ(level.upgrades->playerTransform->childCount(), 1u);
  EXPECT_EQ(level.upgrades->playerTransform->GetChild(0), model);
  EXPECT_EQ(model->name, "Model1");
  std::vector<std::string> after;
  for (size_t i = 1; i < machine->childCount(); ++i) after.push_back(machine->GetChild(i)->name);
  EXPECT_EQ(after, others);
  TractorBattery* battery = model->GetComponent<TractorBattery>();
  ASSERT_TRUE(battery);
  EXPECT_TRUE(battery->battries[1]->activeSelf());
  EXPECT_FALSE(battery->battries[0]->activeSelf());
  EXPECT_EQ(machine->GetComponentInChildren<AnimationController>(), model->GetComponent<AnimationController>());
  EXPECT_EQ(level.Errors(), "");
}

}  // namespace
}  // namespace hd::test
