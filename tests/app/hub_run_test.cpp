// The hub's scripted headless runs of the program (content/input): a bone
// dug up and delivered to the museum, a visit to the upgrade shop with cash
// to spend, and the next-level button of a museum at its target, in the
// first level and in the last, where the cycle wraps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "app/Runner.h"
#include "core/Log.h"
#include "platform/store/PrefsStores.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

class HubRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    dir = fs::temp_directory_path() / ("hoverdig-hub-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    save = (dir / "save.db").string();
  }
  void TearDown() override {
    fs::remove_all(dir);
    Log::SetEcho(true);
  }

  // A save file holding these keys, as the game would have left it.
  void Prepare(const std::map<std::string, int32_t>& keys) const {
    auto opened = SqlitePrefsStore::Open(save);
    ASSERT_TRUE(opened.store) << opened.reason;
    for (const auto& [key, value] : keys) opened.store->Set(key, value);
    ASSERT_TRUE(opened.store->Flush());
  }

  // Runs a script of content/input in a level on the save; returns the report's keys.
  std::map<std::string, int> Run(int scene, const std::string& script, int frames) {
    Options o;
    o.headless = true;
    o.contentDir = HD_CONTENT_DIR;
    o.scene = scene;
    o.frames = frames;
    o.savePath = save;
    o.inputPath = std::string(HD_CONTENT_DIR) + "/input/" + script;
    o.reportPath = (dir / "report.json").string();
    EXPECT_EQ(RunGame(o), 0);
    std::ifstream in(o.reportPath);
    std::stringstream text;
    text << in.rdbuf();
    report = text.str();
    std::map<std::string, int> keys;
    const std::regex pair("\"([A-Za-z0-9_]+)\": (-?[0-9]+)");
    for (auto it = std::sregex_iterator(report.begin(), report.end(), pair); it != std::sregex_iterator(); ++it)
      keys[(*it)[1]] = std::stoi((*it)[2]);
    return keys;
  }

  fs::path dir;
  std::string save;
  std::string report;
};

TEST_F(HubRunTest, ABoneDugUpAndDrivenToTheMuseumIsPlacedAndItsFansPay) {
  auto k = Run(2, "deliver_bones.txt", 1000);
  EXPECT_EQ(k["error"], 0) << report;
  EXPECT_EQ(k["TILE_10"], 2) << report;  // the bone tile, dug away and its bone picked up
  EXPECT_EQ(k.count("Bone"), 1u);
  EXPECT_EQ(k["Bone"], 0) << report;
  EXPECT_EQ(k["STATUE_PROGRESSION"], 1) << report;
  // The gold tile in front of it paid 5; the rest came from the fans.
  EXPECT_GT(k["Cash"], 5) << report;
}

TEST_F(HubRunTest, TheUpgradeShopSellsDiggingPowerAndCapacityAtThePricesShown) {
  Prepare({{"Cash", 1000}});
  auto k = Run(2, "upgrade_shop.txt", 700);
  EXPECT_EQ(k["error"], 0) << report;
  EXPECT_EQ(k["CURRENT_POWER_LEVEL"], 1) << report;
  EXPECT_EQ(k["DIGGING_POWER"], 120) << report;  // 100 and the first step's 20
  EXPECT_EQ(k["CURRENT_CAPACITY_LEVEL"], 1) << report;
  EXPECT_EQ(k["MACHINE_FUEL_CAPACITY"], 120) << report;
  // The first prices of the first level's two tiers, as the buttons show them.
  EXPECT_EQ(k["Cash"], 1000 - 12 - 10) << report;
}

TEST_F(HubRunTest, AMuseumAtItsTargetShowsTheButtonThatFinishesTheLevel) {
  Prepare({{"STATUE_PROGRESSION", 6}, {"TILE_3", 1}, {"TILE_41", 2}, {"CURRENT_LEVEL", 2}, {"LEVEL_INDEX", 2},
           {"FINISHED_TUTORIAL", 1}});
  auto k = Run(2, "finish_level.txt", 400);
  EXPECT_EQ(k["error"], 0) << report;
  EXPECT_EQ(k["scene"], 3) << report;
  EXPECT_EQ(k["CURRENT_LEVEL"], 3);
  EXPECT_EQ(k["LEVEL_INDEX"], 3);
  EXPECT_EQ(k.count("STATUE_PROGRESSION"), 0u) << report;
  EXPECT_EQ(k.count("TILE_3"), 0u) << report;
  EXPECT_EQ(k.count("TILE_41"), 0u) << report;
  EXPECT_EQ(k.count("PLAYER_FINISHED_THE_DEMO"), 0u);
}

TEST_F(HubRunTest, FinishingTheLastLevelWrapsToTheFirstAndMarksTheDemoOnce) {
  Prepare({{"STATUE_PROGRESSION", 10}, {"CURRENT_LEVEL", 4}, {"LEVEL_INDEX", 4}, {"FINISHED_TUTORIAL", 1}});
  auto k = Run(4, "finish_level.txt", 400);
  EXPECT_EQ(k["error"], 0) << report;
  EXPECT_EQ(k["scene"], 2) << report;
  EXPECT_EQ(k["LEVEL_INDEX"], 2);
  EXPECT_EQ(k["CURRENT_LEVEL"], 5);
  EXPECT_EQ(k["LAST_SAVED_LEVEL_INDEX"], 4);
  EXPECT_EQ(k["PLAYER_FINISHED_THE_DEMO"], 1);
  EXPECT_EQ(k["LAST_SAVED_LEVEL"], 4);
  EXPECT_EQ(k.count("STATUE_PROGRESSION"), 0u) << report;

  // Round again: the last level finished as level 7 leaves the three alone.
  Prepare({{"STATUE_PROGRESSION", 10}, {"CURRENT_LEVEL", 7}, {"LEVEL_INDEX", 4}});
  k = Run(4, "finish_level.txt", 400);
  EXPECT_EQ(k["scene"], 2) << report;
  EXPECT_EQ(k["CURRENT_LEVEL"], 8);
  EXPECT_EQ(k["LAST_SAVED_LEVEL"], 4);
}

}  // namespace
}  // namespace hd
