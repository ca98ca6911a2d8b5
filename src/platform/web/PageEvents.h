#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Vec2.h"
#include "platform/input/PointerTracker.h"

namespace hd {

class World;

// The page's events, as plain values, into the world's input and pause (the
// browser glue in WebFrontEnd hands them on):
// - the left mouse button and the first finger drive the primary pointer,
//   so a finger steers as a drag does. Positions come in CSS pixels from
//   the canvas's top-left and go on as drawing-buffer pixels from the
//   bottom-left (CSS pixels times the device pixel ratio);
// - keys come by their KeyboardEvent.key and reach Input::FeedKey under the
//   names the desktop gives them ("up", "w", "escape", "space");
// - Esc toggles the pause; the page being hidden pauses, and showing it
//   again resumes a pause that hiding began. A pause the player chose with
//   Esc stays until Esc again;
// - while paused, a press (the main button, a first finger) goes to the
//   paused screen's buttons, laid out as the renderer draws them: Resume
//   resumes, Quit ends the game (a page cannot close itself: the front end
//   stops and the page says so).
class PageEvents {
 public:
  enum class TouchPhase { Start, Move, End };

  // The canvas's size in CSS pixels and in drawing-buffer pixels.
  void SetSpace(Vec2 cssSize, Vec2 pixelSize);
  // `button` as the DOM numbers them: 0 is the main (left) button.
  void MouseButton(World& world, int button, bool down, Vec2 css);
  void MouseMove(World& world, Vec2 css);
  void Touch(World& world, int64_t id, TouchPhase phase, Vec2 css);
  void Key(World& world, std::string_view key, bool down, bool repeat);
  void Hidden(World& world, bool hidden);
  // The page lost the keyboard (another window came forward): whatever is
  // held is let go, since its release would never arrive.
  void LostFocus(World& world);

  // The game's name for a KeyboardEvent.key: "ArrowUp" is "up", "W" is "w".
  static std::string KeyName(std::string_view key);
  // A CSS position on the canvas as pointer pixels.
  Vec2 ToPixels(Vec2 css) const;
  // The player pressed Quit on the paused screen.
  bool quitChosen() const { return quitChosen_; }

 private:
  void Pause(World& world, bool paused);
  void PressWhilePaused(World& world, Vec2 css);

  Vec2 css_{1280, 720}, pixels_{1280, 720};
  PointerTracker pointer_;
  bool pausedByPage_ = false;
  bool pausedByPlayer_ = false;
  bool quitChosen_ = false;
};

}  // namespace hd
