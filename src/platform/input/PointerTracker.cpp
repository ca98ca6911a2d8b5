/*
 * Keeps presses and releases paired on their way into Input. At most one of fingerDown_ and
 * mouseDown_ is set, since either blocks a press from the other.
 */
#include "platform/input/PointerTracker.h"

namespace hd {

void PointerTracker::MouseButton(Input& input, int button, bool down, Vec2 position) {
  if (button != kLeftButton || fingerDown_) return;
  if (down && !mouseDown_) {
    mouseDown_ = true;
    input.FeedPointerDown(position);
  } else if (!down && mouseDown_) {
    mouseDown_ = false;
    // An Up carries no position, so the move goes first to place the release where the button
    // lifted.
    input.FeedPointerMove(position);
    input.FeedPointerUp();
  }
}

void PointerTracker::MouseMove(Input& input, Vec2 position) {
  if (!fingerDown_) input.FeedPointerMove(position);
}

void PointerTracker::TouchDown(Input& input, int64_t finger, Vec2 position) {
  if (fingerDown_ || mouseDown_) return;
  fingerDown_ = true;
  finger_ = finger;
  input.FeedPointerDown(position);
}

void PointerTracker::TouchMove(Input& input, int64_t finger, Vec2 position) {
  if (fingerDown_ && finger == finger_) input.FeedPointerMove(position);
}

void PointerTracker::TouchUp(Input& input, int64_t finger, Vec2 position) {
  if (!fingerDown_ || finger != finger_) return;
  fingerDown_ = false;
  input.FeedPointerMove(position);
  input.FeedPointerUp();
}

// Feeds no move, so the position stays put. A late TouchUp is then ignored because fingerDown_ is
// clear.
void PointerTracker::Cancel(Input& input) {
  if (fingerDown_ || mouseDown_) input.FeedPointerUp();
  fingerDown_ = mouseDown_ = false;
}

}  // namespace hd
