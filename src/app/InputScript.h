#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Vec2.h"

namespace hd {

// One line of a headless input script. Frames count from 0: an event of
// frame N is fed just before the world runs its frame N.
struct ScriptEvent {
  enum class Kind { Down, Move, Up, Key, Pause, Resume };
  int64_t frame = 0;
  Kind kind = Kind::Down;
  Vec2 position;
  std::string key;
  bool keyDown = false;
};

struct InputScript {
  std::vector<ScriptEvent> events;  // in frame order, lines of one frame in file order
  std::string error;                // "FILE:LINE: what was expected"; empty when good
};

// A script is a few lines a second of play; far longer is not one.
inline constexpr size_t kMaxInputScriptBytes = 64 * 1024 * 1024;
// Key names: a keyboard has about a hundred, the longest named in a few words.
inline constexpr size_t kMaxScriptKeys = 256;
inline constexpr size_t kMaxKeyNameLength = 32;

InputScript ParseInputScript(const std::string& text, const std::string& fileName);
InputScript LoadInputScript(const std::string& path);

}  // namespace hd
