#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

enum class LogLevel { Info, Warning, Error };

// The game's log. Lines go to stderr (unless muted) and are kept so that the
// headless report and tests can read them back.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  struct Line {
    LogLevel level;
    std::string text;
  };
  static size_t Count(LogLevel level);
  // The most recent lines, oldest first (the log keeps a bounded tail).
  static std::vector<Line> Lines();
  static std::vector<std::string> Lines(LogLevel level);
  static bool Contains(std::string_view text);
  static void Clear();
  // Stops echoing to stderr (tests, benchmarks); lines are still kept.
  static void SetEcho(bool echo);
};

}  // namespace hd
