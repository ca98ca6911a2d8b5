#pragma once
#include <cstdint>

#include "core/Vec2.h"

namespace hd {

class Input;
class World;
class Sight;

// What the bot's finger should do this frame.
struct Intent {
  enum class Kind { Lift, Steer, Tap };
  Kind kind = Kind::Lift;
  Vec2 stick;  // Steer: the stick's deflection, each axis -1..1 (length up to 1)
  Vec2 point;  // Tap: where, in pixels

  static Intent Lift() { return {}; }
  static Intent Steer(Vec2 stick) { return {Kind::Steer, stick, {}}; }
  static Intent Tap(Vec2 point) { return {Kind::Tap, {}, point}; }
};

// One finger on the screen, fed to the input service exactly as a touch
// screen feeds it: a stick is a finger put down on free ground and dragged
// away from where it went down, a tap a press and a release a frame apart.
// The finger goes down on a point no UI covers; a touch the stick refused is
// lifted and tried elsewhere.
class Finger {
 public:
  // Feeds this frame's events; call before the world's frame.
  void Apply(World& world, Input& input, const Sight& sight, const Intent& intent);
  // Lifts whatever is down (a new level, a recovery).
  void Release(Input& input);

  bool down() const { return state_ != State::Up; }
  // Taps begun, for the record.
  int taps() const { return taps_; }
  // The frame a tap last reached the screen (its press), or -1.
  int64_t lastTapFrame() const { return lastTapFrame_; }

 private:
  enum class State { Up, StickDown, Dragging, TapDown };
  bool PickAnchor(World& world, const Sight& sight);

  State state_ = State::Up;
  Vec2 anchor_;
  Vec2 tapPoint_;
  int refusals_ = 0;    // touches the stick refused in a row
  int anchorIndex_ = 0;
  int taps_ = 0;
  int64_t lastTapFrame_ = -1;
  int framesDown_ = 0;
};

}  // namespace hd
