// The hoverdig program run headless, as the README shows it: one dig through
// the first level, then a second run on the same save that picks it up again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include "app/Runner.h"
#include "core/Log.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    dir = fs::temp_directory_path() / ("hoverdig-run-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    Log::SetEcho(true);
  }

  // Runs the program and returns its report (empty when it wrote none).
  std::string Run(Options o, int* exitCode = nullptr) {
    o.headless = true;
    o.contentDir = HD_CONTENT_DIR;
    o.reportPath = (dir / "report.json").string();
    fs::remove(o.reportPath);
    const int code = RunGame(o);
    if (exitCode) *exitCode = code;
    std::ifstream in(o.reportPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static int Key(const std::string& report, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(report, m, std::regex("\"" + key + "\": (-?[0-9]+)"))) return -1;
    return std::stoi(m[1]);
  }

  fs::path dir;
};

TEST_F(HeadlessRunTest, DiggingAheadPaysAndSavesAndTheNextRunKeepsIt) {
  Options o;
  o.scene = 2;
  o.frames = 400;
  o.savePath = (dir / "save.db").string();
  o.inputPath = std::string(HD_CONTENT_DIR) + "/input/dig_ahead.txt";
  const std::string first = Run(o);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(Key(first, "scene"), 2);
  EXPECT_GT(std::max(Key(first, "Cash"), Key(first, "Gem")), 0) << first;
  EXPECT_TRUE(std::regex_search(first, std::regex("\"TILE_[0-9]+\": [12]"))) << first;
  const int fuel = Key(first, "MACHINE_FUEL_BAR");
  EXPECT_GE(fuel, 0);
  EXPECT_LT(fuel, 100);
  EXPECT_EQ(Key(first, "error"), 0) << first;

  // No input: the level is restored from the save, energy included.
  o.inputPath.clear();
  o.frames = 60;
  const std::string second = Run(o);
  EXPECT_EQ(Key(second, "MACHINE_FUEL_BAR"), fuel) << second;
  EXPECT_TRUE(std::regex_search(second, std::regex("\"TILE_[0-9]+\": [12]"))) << second;
}

TEST_F(HeadlessRunTest, BadFilesEndTheRunWithExitCodeTwo) {
  int code = 0;
  Options badScene;
  badScene.scene = 99;
  badScene.memoryStore = true;
  Run(badScene, &code);
  EXPECT_EQ(code, 2);

  const fs::path script = dir / "bad.txt";
  std::ofstream(script) << "10 down 1 2\n11 wobble\n";
  Options badScript;
  badScript.memoryStore = true;
  badScript.inputPath = script.string();
  Run(badScript, &code);
  EXPECT_EQ(code, 2);

  for (const std::string& notAScript : {dir.string(), std::string("/dev/zero")}) {
    SCOPED_TRACE(notAScript);  // a folder would pass for an empty script, a device be read without end
    Options badInput;
    badInput.memoryStore = true;
    badInput.inputPath = notAScript;
    code = 0;
    Run(badInput, &code);
    EXPECT_EQ(code, 2);
  }

  Options badContent;
  badContent.memoryStore = true;
  Options o = badContent;
  o.headless = true;
  o.contentDir = (dir / "nowhere").string();
  EXPECT_EQ(RunGame(o), 2);
}

// A report that cannot be written is an error, not a quiet success: a full
// disk, and a standard output that was closed.
TEST_F(HeadlessRunTest, AReportThatCannotBeWrittenEndsTheRunWithExitCodeTwo) {
  Options o;
  o.headless = true;
  o.memoryStore = true;
  o.frames = 1;
  o.contentDir = HD_CONTENT_DIR;
  o.reportPath = "/dev/full";
  EXPECT_EQ(RunGame(o), 2);

  o.reportPath = "-";
  std::cout.flush();
  const int saved = ::dup(1);
  ::close(1);
  const int code = RunGame(o);
  ::dup2(saved, 1);
  ::close(saved);
  std::cout.clear();
  EXPECT_EQ(code, 2);
}

}  // namespace
}  // namespace hd
