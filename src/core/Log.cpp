/*
 * Keeps the log in one process-wide state: a bounded queue of lines, a count per level and the
 * echo switch, all behind one mutex. Info, Warning and Error go through Write, which counts,
 * stores and, if echo is on, prints while it holds the lock. The readers take the same lock and
 * return copies or plain values, so their results stay valid after later writes.
 */
#include "core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace hd {
namespace {

constexpr size_t kKeptLines = 4096;

struct LogState {
  std::mutex mutex;
  std::deque<Log::Line> lines;
  // Indexed by the LogLevel value: Info 0, Warning 1, Error 2.
  size_t counts[3] = {0, 0, 0};
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.counts[static_cast<int>(level)]++;
  // Dropping the oldest line first keeps the queue at 4096 at most. The counts are not lowered, so
  // Count can exceed the number of lines kept.
  if (s.lines.size() == kKeptLines) s.lines.pop_front();
  s.lines.push_back({level, std::string(message)});
  if (s.echo) {
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
  }
}

size_t Log::Count(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.counts[static_cast<int>(level)];
}

std::vector<Log::Line> Log::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

std::vector<std::string> Log::Lines(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out;
  for (const Line& line : s.lines)
    if (line.level == level) out.push_back(line.text);
  return out;
}

bool Log::Contains(std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  for (const Line& line : s.lines)
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
  s.counts[0] = s.counts[1] = s.counts[2] = 0;
}

void Log::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace hd
