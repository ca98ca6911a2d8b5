// The bot plays the real game from the boot scene: the tutorial to its end,
// and the same save played twice gives the same record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/Runner.h"
#include "core/Log.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

// A save file to play on, or none for a fresh memory store.
std::string RunBot(const fs::path& report, long long frames, const fs::path& save = {}) {
  Options o;
  o.headless = true;
  o.memoryStore = save.empty();
  o.savePath = save.string();
  o.bot = true;
  o.frames = frames;
  o.contentDir = HD_CONTENT_DIR;
  o.reportPath = report.string();
  EXPECT_EQ(RunGame(o), 0);
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The report without its wall-clock figures.
std::string Steady(const std::string& report) {
  return std::regex_replace(report, std::regex("\"(wallSeconds|realTimeFactor)\": [0-9.]+"), "\"$1\": 0");
}

TEST(BotGameTest, FinishesTheTutorialFromTheBootSceneTheSameWayEachTime) {
  Log::SetEcho(false);
  const fs::path dir = fs::temp_directory_path() / ("hoverdig-bot-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // A little more than the tutorial takes: the next level has begun when it ends.
  constexpr long long kFrames = 3600;
  const std::string first = RunBot(dir / "a.json", kFrames);
  const std::string second = RunBot(dir / "b.json", kFrames);
  fs::remove_all(dir);
  Log::SetEcho(true);

  ASSERT_FALSE(first.empty());
  std::smatch m;
  ASSERT_TRUE(std::regex_search(first, m, std::regex("\"buildIndex\": 1,\\s*\"cycle\": 1,\\s*\"scene\": \"tutorial\",\\s*\"finished\": (\\w+)")))
      << first.substr(0, 2000);
  EXPECT_EQ(m[1], "true");
  EXPECT_TRUE(std::regex_search(first, std::regex("\"buildIndex\": 2,"))) << "the first level never began";
  EXPECT_FALSE(std::regex_search(first, std::regex("\"gaveUp\": true")));
  EXPECT_EQ(Steady(first), Steady(second));
}

// A save taken in the middle of the first level, played on from two copies.
TEST(BotGameTest, TheSameSaveFilePlayedOnGivesTheSameReport) {
  Log::SetEcho(false);
  const fs::path dir = fs::temp_directory_path() / ("hoverdig-bot-save-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  RunBot(dir / "start.json", 2400, dir / "save.db");
  fs::copy_file(dir / "save.db", dir / "a.db");
  fs::copy_file(dir / "save.db", dir / "b.db");
  const std::string first = RunBot(dir / "a.json", 1800, dir / "a.db");
  const std::string second = RunBot(dir / "b.json", 1800, dir / "b.db");
  fs::remove_all(dir);
  Log::SetEcho(true);

  ASSERT_TRUE(std::regex_search(first, std::regex("\"buildIndex\": 2,"))) << first.substr(0, 2000);
  EXPECT_FALSE(std::regex_search(first, std::regex("\"buildIndex\": 1,"))) << "the save did not keep the tutorial done";
  EXPECT_EQ(Steady(first), Steady(second));
}

}  // namespace
}  // namespace hd
