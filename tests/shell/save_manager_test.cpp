// The save store: per-object keys, flushed saves, and the deletion of the
// level's own keys when the level ends.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/PrefsStore.h"
#include "platform/scene/SceneFiles.h"
#include "shell/PlayerPrefKeys.h"
#include "shell/SaveManager.h"
#include "shell/ShellFixture.h"

namespace hd {
namespace {

using test::ShellWorld;
using Keys = PlayerPrefKeys;

// Runs SaveManager against a ShellWorld in scene 2 and reads the results back from the prefs
// store. The fixture registers three tiles and twelve gates; the tests call the save operations,
// end the level through w.levels->FinishLevel(), or do both, then check which keys exist. Ending
// the level is the turning point: it deletes the level's own keys and stops later writes to them.
// CountingPrefs replaces the store to check flushing, and the last test takes its registries from
// a scene file instead of the fixture.
struct FakeTile : Behaviour {};

class SaveManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* level = w.world.CreateObject("Save");
    save = level->AddComponent<SaveManager>();
    // Position in the list is the number in the key, so these three tiles own TILE_0 to TILE_2 and
    // the twelve gates own DESTRUCTABLE_0 to DESTRUCTABLE_11.
    for (int i = 0; i < 3; ++i) save->tiles.push_back(w.world.CreateObject("tile")->AddComponent<FakeTile>());
    for (int i = 0; i < 12; ++i) save->gates.push_back(w.world.CreateObject("gate")->AddComponent<FakeTile>());
    // One frame passes before each test body, so whatever the components put off until their first
    // frame is done.
    w.Run(1);
  }
  ShellWorld w{2};
  SaveManager* save = nullptr;
};

TEST_F(SaveManagerTest, PerObjectKeysAreThePrefixAndThePosition) {
  EXPECT_EQ(SaveManager::instance.Get(), save);
  save->SaveDestroyedTile(save->tiles[0].Get(), 1);
  save->SaveDestroyedTile(save->tiles[2].Get(), 2);
  // The last gate gives a two-digit number: position 11 becomes DESTRUCTABLE_11, counted from zero
  // and without padding.
  save->SaveDestroyedDestrcutable(save->gates[11].Get(), 1);
  EXPECT_EQ(w.prefs().Get("TILE_0"), 1);
  EXPECT_EQ(w.prefs().Get("TILE_2"), 2);
  EXPECT_EQ(w.prefs().Get("DESTRUCTABLE_11"), 1);
  // Not listed: written under -1, never restored.
  FakeTile* stray = w.world.CreateObject("stray")->AddComponent<FakeTile>();
  save->SaveDestroyedTile(stray, 1);
  EXPECT_EQ(w.prefs().Get("TILE_-1"), 1);
}

TEST_F(SaveManagerTest, TheSaveOperationsWriteTheirKeys) {
  // The six values all differ, so a value that landed under another operation's key would fail the
  // checks below.
  save->SaveStatue(4);
  save->SaveMachineFuelCapacity(150);
  save->SaveMachineFuelBar(80);
  save->SaveDiggingPower(12);
  save->SavePowerLevel(3);
  save->SaveCapacityLevel(2);
  EXPECT_EQ(w.prefs().Get(Keys::StatueProgression), 4);
  EXPECT_EQ(w.prefs().Get(Keys::MachineFuelCapacity), 150);
  EXPECT_EQ(w.prefs().Get(Keys::MachineFuelBar), 80);
  EXPECT_EQ(w.prefs().Get(Keys::DiggingPower), 12);
  EXPECT_EQ(w.prefs().Get(Keys::CurrentPowerLevel), 3);
  EXPECT_EQ(w.prefs().Get(Keys::CurrentCapacityLevel), 2);
}

TEST_F(SaveManagerTest, FinishingTheLevelDeletesOnlyTheLevelsOwnKeys) {
  PrefsStore& p = w.prefs();
  for (std::string_view key : {Keys::StatueProgression, Keys::MachineFuelBar, Keys::DiggingPower,
                               Keys::MachineFuelCapacity, Keys::CurrentPowerLevel, Keys::MachineLevel})
    p.Set(key, 5);
  // One key more than the three registered tiles. TILE_3 shows that deletion goes by the size of
  // the registry and not by the prefix.
  for (int n = 0; n < 4; ++n) p.Set(Keys::Indexed(Keys::tilePrefix, n), 1);
  for (int n = 0; n < 12; ++n) p.Set(Keys::Indexed(Keys::destructablePrefix, n), 1);
  p.Set("Cash", 300);
  p.Set("RADAR_SKILL", 2);

  // The deletion happens inside this call: the checks follow without running a frame.
  w.levels->FinishLevel();

  for (std::string_view key : {Keys::StatueProgression, Keys::MachineFuelBar, Keys::DiggingPower})
    EXPECT_FALSE(p.Has(key)) << key;
  for (int n = 0; n < 3; ++n) EXPECT_FALSE(p.Has(Keys::Indexed(Keys::tilePrefix, n)));
  for (int n = 0; n < 12; ++n) EXPECT_FALSE(p.Has(Keys::Indexed(Keys::destructablePrefix, n)));
  EXPECT_TRUE(p.Has("TILE_3"));  // beyond the registry: never this level's
  for (std::string_view key : {Keys::MachineFuelCapacity, Keys::CurrentPowerLevel, Keys::MachineLevel,
                               std::string_view("Cash"), std::string_view("RADAR_SKILL")})
    EXPECT_TRUE(p.Has(key)) << key;
  // The same level end moved the cycle on.
  EXPECT_EQ(p.Get(Keys::LevelIndex), 3);
}

// The finished level runs on through the level-end wait and the load; what
// it saved then would carry into the next level (a tile key that removes a
// tile unseen when the level comes round again, the old level's energy).
TEST_F(SaveManagerTest, OnceTheLevelHasEndedItsOwnKeysAreNoLongerWritten) {
  EXPECT_FALSE(save->LevelEnded());
  w.levels->FinishLevel();
  EXPECT_TRUE(save->LevelEnded());
  // Tile 0 and gate 0 are both registered, so their keys stay absent because the level has ended
  // and not because the lookup failed.
  save->SaveDestroyedTile(save->tiles[0].Get(), 1);
  save->SaveDestroyedDestrcutable(save->gates[0].Get(), 1);
  save->SaveStatue(3);
  save->SaveMachineFuelBar(40);
  save->SaveDiggingPower(250);
  for (std::string_view key : {std::string_view("TILE_0"), std::string_view("DESTRUCTABLE_0"), Keys::StatueProgression,
                               Keys::MachineFuelBar, Keys::DiggingPower})
    EXPECT_FALSE(w.prefs().Has(key)) << key;
  // The whole game's keys are still saved.
  save->SaveMachineFuelCapacity(150);
  save->SavePowerLevel(4);
  save->SaveCapacityLevel(2);
  EXPECT_EQ(w.prefs().Get(Keys::MachineFuelCapacity), 150);
  EXPECT_EQ(w.prefs().Get(Keys::CurrentPowerLevel), 4);
  EXPECT_EQ(w.prefs().Get(Keys::CurrentCapacityLevel), 2);
}

TEST_F(SaveManagerTest, ALevelWithoutGatesLeavesGateKeysAlone) {
  // Deletion walks the registry, and an empty one gives it no positions. The key set straight into
  // the store therefore outlives the level end.
  save->gates.clear();
  w.prefs().Set("DESTRUCTABLE_0", 1);
  w.levels->FinishLevel();
  EXPECT_TRUE(w.prefs().Has("DESTRUCTABLE_0"));
}

TEST_F(SaveManagerTest, ASwitchedOffSaveManagerNoLongerListens) {
  w.prefs().Set("TILE_0", 1);
  save->SetEnabled(false);
  w.levels->FinishLevel();
  EXPECT_TRUE(w.prefs().Has("TILE_0"));
  // Enabling the manager again restores the link to the level end: the second FinishLevel deletes
  // the key that the first one left.
  save->SetEnabled(true);
  w.levels->FinishLevel();
  EXPECT_FALSE(w.prefs().Has("TILE_0"));
}

// Counts flushes: every save operation makes its write durable at once.
class CountingPrefs final : public PrefsStore {
 public:
  bool Has(std::string_view key) const override { return values.count(std::string(key)) > 0; }
  // An absent key yields def and is not inserted. The override declares no default for def, so
  // calls through CountingPrefs itself must pass one.
  int32_t Get(std::string_view key, int32_t def) const override {
    auto it = values.find(std::string(key));
    return it == values.end() ? def : it->second;
  }
  void Set(std::string_view key, int32_t value) override {
    values[std::string(key)] = value;
    // Counts the write even when the value is unchanged.
    ++unflushed;
  }
  void Delete(std::string_view key) override {
    values.erase(std::string(key));
    // Deleting an absent key counts as well, so a deletion with no flush after it always shows.
    ++unflushed;
  }
  bool Flush() override {
    // Resets the count, so after a write 0 means that a flush came later than the last change.
    unflushed = 0;
    return true;
  }
  // The map is sorted, so the pairs come out in key order.
  std::vector<std::pair<std::string, int32_t>> All() const override { return {values.begin(), values.end()}; }
  std::map<std::string, int32_t> values;
  int unflushed = 0;
};

TEST_F(SaveManagerTest, EverySaveAndTheLevelEndAreFlushed) {
  auto prefs = std::make_shared<CountingPrefs>();
  // Swapped in after SetUp, so only the operations below are counted. The shared pointer lets the
  // test read the count while the world uses the same store.
  w.world.SetPrefs(prefs);
  save->SaveDestroyedTile(save->tiles[1].Get(), 1);
  EXPECT_EQ(prefs->unflushed, 0);
  save->SaveDiggingPower(3);
  EXPECT_EQ(prefs->unflushed, 0);
  w.levels->FinishLevel();
  EXPECT_EQ(prefs->unflushed, 0);
}

}  // namespace
}  // namespace hd

namespace hd {
namespace {

// A dig-site object as the registries hold them: any behaviour.
struct ShellTestTile : Behaviour {};
// The scene loader builds these components, whereas FakeTile is only added from code; hence the
// registration. The body is empty because the type has no fields to fill.
HD_COMPONENT(ShellTestTile, Behaviour) {}

TEST(SaveRegistryTest, TheRegistriesComeFromSceneDataInTheirListedOrder) {
  World world;
  SceneLoadResult loaded = LoadSceneFile(HD_CONTENT_DIR, std::string(HD_TESTS_DIR) + "/scenes/shell_save_registry.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  // The roots are moved into the world, so loaded must not be used for them again. The load result
  // has to be checked before this.
  world.ReplaceActiveScene("registry", 2, std::move(loaded.roots));
  SaveManager* save = SaveManager::instance.Get();
  ASSERT_TRUE(save);
  // Fatal on purpose, since the next lines index both entries.
  ASSERT_EQ(save->tiles.size(), 2u);
  // B comes before A, which tells the listed order apart from an order by name.
  EXPECT_EQ(save->tiles[0]->object()->name, "B");
  EXPECT_EQ(save->tiles[1]->object()->name, "A");
  // A is second in the list, so its key is TILE_1, while the gate at position 0 of its own list
  // gets DESTRUCTABLE_0.
  save->SaveDestroyedTile(world.Find("A")->GetComponent<ShellTestTile>(), 2);
  save->SaveDestroyedDestrcutable(world.Find("Gate")->GetComponent<ShellTestTile>(), 1);
  EXPECT_EQ(world.prefs().Get("TILE_1"), 2);
  EXPECT_EQ(world.prefs().Get("DESTRUCTABLE_0"), 1);
}

}  // namespace
}  // namespace hd
