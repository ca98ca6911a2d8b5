// The three skills played through the program headless, from the scripts
// under content/input/, on a save that holds one use of each skill.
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

class SkillsRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    dir = fs::temp_directory_path() / ("hoverdig-skills-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    Log::SetEcho(true);
  }

  // A fresh save holding these keys.
  std::string Save(const std::map<std::string, int32_t>& keys) {
    const std::string path = (dir / "save.db").string();
    fs::remove(path);
    std::unique_ptr<PrefsStore> store = OpenPrefsStore(path);
    for (const auto& [key, value] : keys) store->Set(key, value);
    store->Flush();
    return path;
  }

  // The first level run with a script; the stored keys of its report, and
  // its error count under "error".
  std::map<std::string, int> Run(const std::string& script, int64_t frames, const std::string& save) {
    Options o;
    o.headless = true;
    o.scene = 2;
    o.frames = frames;
    o.savePath = save;
    o.inputPath = std::string(HD_CONTENT_DIR) + "/input/" + script;
    o.contentDir = HD_CONTENT_DIR;
    o.reportPath = (dir / "report.json").string();
    EXPECT_EQ(RunGame(o), 0);
    std::ifstream in(o.reportPath);
    std::stringstream text;
    text << in.rdbuf();
    const std::string report = text.str();
    std::map<std::string, int> out;
    const std::regex pair("\"([A-Za-z_0-9]+)\": (-?[0-9]+)");
    for (auto it = std::sregex_iterator(report.begin(), report.end(), pair); it != std::sregex_iterator(); ++it)
      out[(*it)[1]] = std::stoi((*it)[2]);
    return out;
  }

  static int Tiles(const std::map<std::string, int>& keys) {
    int n = 0;
    for (const auto& [key, value] : keys)
      if (key.rfind("TILE_", 0) == 0) {
        EXPECT_TRUE(value == 1 || value == 2) << key;
        ++n;
      }
    return n;
  }
  static int Key(const std::map<std::string, int>& keys, const std::string& key) {
    auto it = keys.find(key);
    return it == keys.end() ? -1 : it->second;
  }

  const std::map<std::string, int32_t> oneOfEach = {{"RADAR_SKILL", 1}, {"BOMB_SKILL", 1}, {"HIGH_DIG_SPEED", 1}};
  fs::path dir;
};

TEST_F(SkillsRunTest, TheBombTheRadarAndTheBoostEachSpendTheirUseAndDoWhatTheySay) {
  // Up to the boost: the bomb took the first tiles ahead, the radar spent
  // its use, and nothing has cost energy.
  const auto before = Run("skills_level2.txt", 700, Save(oneOfEach));
  EXPECT_EQ(Key(before, "error"), 0);
  EXPECT_EQ(Key(before, "BOMB_SKILL"), 0);
  EXPECT_EQ(Key(before, "RADAR_SKILL"), 0);
  EXPECT_EQ(Key(before, "HIGH_DIG_SPEED"), 1);
  const int blasted = Tiles(before);
  EXPECT_GE(blasted, 1);
  EXPECT_LE(blasted, 3);  // the bomb's tilesToDestroy
  EXPECT_EQ(Key(before, "MACHINE_FUEL_BAR"), 100);

  // The whole script: the boost fired, so the radar's sweep had ended with
  // the stick (it would have lasted past the press and refused it); the
  // strikes of the boost dug on without costing energy.
  const auto after = Run("skills_level2.txt", 1300, Save(oneOfEach));
  EXPECT_EQ(Key(after, "error"), 0);
  EXPECT_EQ(Key(after, "HIGH_DIG_SPEED"), 0);
  EXPECT_GT(Tiles(after), blasted);
  EXPECT_EQ(Key(after, "MACHINE_FUEL_BAR"), 100);
}

TEST_F(SkillsRunTest, ABombThatTouchesNothingStillFreesTheSkills) {
  const auto keys = Run("bomb_over_edge.txt", 950, Save({{"BOMB_SKILL", 1}, {"HIGH_DIG_SPEED", 1}}));
  EXPECT_EQ(Key(keys, "error"), 0);
  EXPECT_EQ(Key(keys, "BOMB_SKILL"), 0);
  EXPECT_EQ(Key(keys, "HIGH_DIG_SPEED"), 0);  // fired after the bomb
  EXPECT_EQ(Tiles(keys), 0);
}

}  // namespace
}  // namespace hd
