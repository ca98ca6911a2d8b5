#pragma once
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
  std::string scenePath;      // or a scene file, for fixtures and samples
  int64_t frames = -1;        // -1: until the window closes (headless: 600)
  uint64_t seed = 1;
  std::string savePath;       // empty: the default save location
  bool memoryStore = false;
  std::string inputPath;
  std::string reportPath;     // "-" for standard output
  std::string contentDir;     // empty: the built-in content folder
  std::string screenshotPath;
  bool stats = false;
  bool bot = false;           // the bot plays (headless default: a whole cycle of levels, up to an hour)
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the arguments were good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace hd
