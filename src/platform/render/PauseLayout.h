#pragma once
#include "core/World.h"

namespace hd {

// Where the paused screen's parts lie, in pixels from the bottom left. It
// is sized like the game's canvases (a 1080 x 1920 reference, width and
// height weighed alike), so it reads the same on a phone and a monitor.
struct PauseLayout {
  float scale = 1;  // pixels per reference unit
  ScreenRect panel, title, hint, resume, quit;

  enum class Hit { None, Resume, Quit };
  // What a press at `pixel` lands on.
  Hit At(Vec2 pixel) const;
};

PauseLayout LayOutPause(int width, int height);

}  // namespace hd
