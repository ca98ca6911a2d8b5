#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Vec2.h"

namespace hd {

// One line of a headless input script. Frames count from 0: an event of
// frame N is fed just before the world runs its frame N. A recording also
// notes the screen's size in pixels ("0 screen 1280 720"), at the start and
// whenever the window changes it: the layout of the play screen follows it.
struct ScriptEvent {
  enum class Kind { Down, Move, Up, Key, Pause, Resume, Screen };
  int64_t frame = 0;
  Kind kind = Kind::Down;
  Vec2 position;  // Down, Move; the width and height for Screen
  std::string key;
  bool keyDown = false;
};

// What a recording says of the run it was made from, in comment lines
// ("# seed: 7", "# scene: 2", "# frames: 900", "# version: 0.1.0"), so a
// recording stays a plain input script for --input.
struct ScriptHeader {
  std::optional<uint64_t> seed;
  std::string scene;  // a build index or a scene file, as --scene takes it; "" when not said
  std::optional<int64_t> frames;
  std::string version;
};

struct InputScript {
  std::vector<ScriptEvent> events;  // in frame order, lines of one frame in file order
  ScriptHeader header;
  std::string error;  // "FILE:LINE: what was expected"; empty when good
};

InputScript ParseInputScript(const std::string& text, const std::string& fileName);
InputScript LoadInputScript(const std::string& path);

// An event as its script line, e.g. "12 move 900.5 260" (positions exact:
// read back, they are the same floats). False for a key name no line can
// hold (one with '#', which starts a comment).
bool FormatScriptEvent(const ScriptEvent& e, std::string& line);

}  // namespace hd
