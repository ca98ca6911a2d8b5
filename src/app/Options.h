#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hd {

// What the command line asked for.
struct Options {
  bool headless = false;
  bool help = false;
  int scene = 0;              // build index to open
  bool sceneGiven = false;    // --scene was given (a replay takes its own otherwise)
  std::string scenePath;      // or a scene file, for fixtures and samples
  int64_t frames = -1;        // -1: until the window closes (headless: 600)
  uint64_t seed = 1;
  bool seedGiven = false;
  std::string savePath;       // empty: the default save location
  bool memoryStore = false;
  std::string inputPath;
  std::string reportPath;     // "-" for standard output
  std::string contentDir;     // empty: the built-in content folder
  std::string screenshotPath;
  bool stats = false;
  // --safe-area X,Y,W,H: the safe area in pixels of the window, origin at the
  // bottom left (a phone's notch seen on a desktop); none: the whole window.
  std::optional<std::array<float, 4>> safeArea;
  bool check = false;         // check the content and exit
  std::string recordPath;     // write the run's input as an input script
  std::string replayPath;     // an input script with its seed and scene from its header
  int width = 1280, height = 720;  // the window's (and a headless run's screen) size
  bool bot = false;           // the bot plays (headless default: a whole cycle of levels, up to an hour)
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the arguments were good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace hd
