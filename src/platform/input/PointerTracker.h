#pragma once
#include <cstdint>

#include "core/Input.h"

namespace hd {

// Turns a front end's mouse and touch events into the primary pointer: the
// first finger down while none is, until it lifts (other fingers are
// ignored), or else the left mouse button. Mouse events are ignored while a
// finger is down, so a platform that also reports touches as mouse clicks
// does not press twice. Positions are pixels, origin bottom-left.
class PointerTracker {
 public:
  static constexpr int kLeftButton = 1;

  void MouseButton(Input& input, int button, bool down, Vec2 position);
  void MouseMove(Input& input, Vec2 position);
  void TouchDown(Input& input, int64_t finger, Vec2 position);
  void TouchMove(Input& input, int64_t finger, Vec2 position);
  void TouchUp(Input& input, int64_t finger, Vec2 position);
  // Focus lost: whatever was down is let go.
  void Cancel(Input& input);

  // Window coordinates (origin top-left) to pointer pixels.
  static Vec2 FromTopLeft(Vec2 position, Vec2 screenSize) { return {position.x, screenSize.y - position.y}; }
  // Touch coordinates given as 0..1 of the screen from the top-left.
  static Vec2 FromNormalisedTopLeft(Vec2 position, Vec2 screenSize) {
    return {position.x * screenSize.x, (1.0f - position.y) * screenSize.y};
  }

 private:
  int64_t finger_ = 0;
  bool fingerDown_ = false;
  bool mouseDown_ = false;
};

}  // namespace hd
