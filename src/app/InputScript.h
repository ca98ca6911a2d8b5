#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Vec2.h"

namespace hd {

class World;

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

InputScript ParseInputScript(const std::string& text, const std::string& fileName);
InputScript LoadInputScript(const std::string& path);

// Gives one event to the world's input, the way a window's events arrive (a
// pause also lets go of the pointer); without an input service only the
// pause and resume take effect.
void FeedScriptEvent(World& world, const ScriptEvent& event);

}  // namespace hd
