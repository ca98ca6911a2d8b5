// The game in a window (SDL's offscreen driver: a real GL context, no
// display) moves in fixed frames whatever its pictures take, so a run
// recorded there replays headless to the same save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "../AppRunFixture.h"

namespace hd {
namespace {

class WindowReplayTest : public AppRunFixture {};

// The part of a report that is the game's: frames, scene and every stored
// key (the log counts also count the window's own lines: pictures, sound device).
std::string GamePart(const std::string& report) {
  const size_t log = report.find("\"log\"");
  return report.substr(0, log);
}

TEST_F(WindowReplayTest, ARunRecordedInTheWindowReplaysHeadlessToTheSameSave) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  Write("drive.txt",
        "5 down 900 160\n"
        "6 move 900 380\n"
        "60 pause\n"
        "70 resume\n"
        "150 up\n");
  Options o;
  o.memoryStore = true;
  o.scene = 2;
  o.seed = 3;
  o.frames = 160;
  o.inputPath = Path("drive.txt");
  o.recordPath = Path("window.txt");
  o.reportPath = Path("window.json");
  ASSERT_EQ(Run(o), 0);

  Options replay;
  replay.headless = true;
  replay.memoryStore = true;
  replay.replayPath = Path("window.txt");
  replay.reportPath = Path("headless.json");
  ASSERT_EQ(Run(replay), 0);

  const std::string window = Read(Path("window.json"));
  EXPECT_NE(window.find("\"frames\": 160,"), std::string::npos) << window;
  EXPECT_TRUE(std::regex_search(window, std::regex("\"MACHINE_FUEL_BAR\": [0-9]+"))) << window;
  EXPECT_EQ(GamePart(Read(Path("headless.json"))), GamePart(window)) << Read(Path("window.txt"));
}

}  // namespace
}  // namespace hd
