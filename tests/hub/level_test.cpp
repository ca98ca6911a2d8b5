// The first real level as the game opens it: the boot scene's level cycle
// loads the stored level; holding the stick straight up drives the machine
// into the first row of tiles and digs them; a second visit on the same
// save store restores what was dug and the machine's energy.
#include "machine/MachineFixture.h"

#include "core/Startup.h"
#include "digsite/Tile.h"
#include "energy/PlayerData.h"
#include "platform/scene/SceneManagerImpl.h"
#include "shell/SaveManager.h"

namespace hd::test {
namespace {

constexpr int kTutorial = 1;
constexpr int kFirstLevel = 2;

struct GameRun {
  explicit GameRun(std::shared_ptr<MemoryPrefsStore> store) {
    Log::SetEcho(false);
    Log::Clear();
    world.SetPrefs(std::move(store));
    world.SetScreenSize({1280, 720});
    input = InstallInput(world);
    InstallPhysics(world);
    InstallUi(world);
    InstallAudio(world, false);
    InstallAnimation(world);
    InstallVirtualCameras(world);
    scenes = std::make_unique<SceneManagerImpl>(HD_CONTENT_DIR, world);
    scenes->waitForReads = true;
    Startup::RunAll(world);
  }
  ~GameRun() { scenes.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1 / 60.f);
  }
  // From the boot scene to the stored level, as on a device (a first run
  // opens the tutorial).
  bool OpenStoredLevel(int buildIndex) {
    if (buildIndex != kTutorial) {
      world.prefs().Set("FINISHED_TUTORIAL", 1);
      world.prefs().Set("LEVEL_INDEX", buildIndex);
      world.prefs().Set("CURRENT_LEVEL", buildIndex);
    }
    if (!scenes->LoadScene(0)) return false;
    for (int i = 0; i < 120 && world.activeScene().buildIndex != buildIndex; ++i) Frames(1);
    Frames(30);  // the loading screen fades out
    return world.activeScene().buildIndex == buildIndex;
  }

  World world;
  Input* input = nullptr;
  std::unique_ptr<SceneManagerImpl> scenes;
};

std::string Lines(LogLevel level) {
  std::string out;
  for (const std::string& e : Log::Lines(level)) out += e + "\n";
  return out;
}
std::string Errors() { return Lines(LogLevel::Error); }

// Holds the stick straight up, right of the next-level button, for five seconds.
void HoldUp(GameRun& run) {
  run.input->FeedPointerDown({900, 160});
  run.Frames(1);
  run.input->FeedPointerMove({900, 380});
  run.Frames(300);
  run.input->FeedPointerUp();
  run.Frames(10);
}

TEST(FirstLevelTest, HoldingTheStickUpDigsTheFirstRowAndASecondVisitRestoresIt) {
  auto store = std::make_shared<MemoryPrefsStore>();
  std::vector<size_t> dug;
  int energy = -1;
  {
    GameRun run(store);
    ASSERT_TRUE(run.OpenStoredLevel(kFirstLevel)) << Errors();
    SceneObject* machine = run.world.FindWithTag("Player");
    ASSERT_NE(machine, nullptr);
    const Vec3 start = machine->position();
    HoldUp(run);
    EXPECT_GT(machine->position().z, start.z + 1) << "the machine did not drive ahead";
    EXPECT_EQ(Errors(), "");

    const PrefsStore& prefs = run.world.prefs();
    EXPECT_GT(prefs.Get("Cash", 0) + prefs.Get("Gem", 0), 0);
    energy = prefs.Get("MACHINE_FUEL_BAR", 100);
    EXPECT_LT(energy, 100);
    const SaveManager* saves = SaveManager::instance.Get();
    ASSERT_NE(saves, nullptr);
    for (size_t i = 0; i < saves->tiles.size(); ++i) {
      const int state = prefs.Get("TILE_" + std::to_string(i), 0);
      if (state == 1 || state == 2) dug.push_back(i);
    }
    EXPECT_FALSE(dug.empty());
  }

  GameRun again(store);
  ASSERT_TRUE(again.OpenStoredLevel(kFirstLevel)) << Errors();
  const SaveManager* saves = SaveManager::instance.Get();
  ASSERT_NE(saves, nullptr);
  for (size_t i : dug) EXPECT_FALSE(saves->tiles[i]->object()->activeSelf()) << "TILE_" << i;
  EXPECT_EQ(static_cast<int>(PlayerData::instace->MachineEnergy), energy);
}

TEST(TutorialTest, AFirstRunOpensTheSmallFieldWhereTheMachineDigsTheSameWay) {
  GameRun run(std::make_shared<MemoryPrefsStore>());
  ASSERT_TRUE(run.OpenStoredLevel(kTutorial)) << Errors();
  EXPECT_EQ(Lines(LogLevel::Warning), "");
  ASSERT_TRUE(PlayerData::instace);
  EXPECT_TRUE(PlayerData::instace->tutorial);
  HoldUp(run);
  EXPECT_EQ(Errors(), "");
  EXPECT_LT(run.world.prefs().Get("MACHINE_FUEL_BAR", 100), 100);
  EXPECT_GT(run.world.prefs().Get("Cash", 0) + run.world.prefs().Get("Gem", 0), 0);
}

}  // namespace
}  // namespace hd::test
