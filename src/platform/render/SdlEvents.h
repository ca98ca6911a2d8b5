#pragma once
// Internal to the window front end (and its tests): SDL stays in this folder.
#include <SDL.h>

#include <string>

#include "core/Vec2.h"

namespace hd {

class World;

// Turns SDL events into the game's input and pause:
// - the left mouse button and the first finger down drive the primary
//   pointer (pixels, origin bottom-left, on the drawable's pixel grid);
// - keys reach Input::FeedKey by lower-case name ("up", "w", "escape"), so
//   arrows and WASD steer like a drag wherever the joystick reads them;
// - Esc toggles the application pause; losing focus (or being minimised)
//   pauses, and getting focus back resumes a pause that focus loss began.
//   A pause the player chose with Esc stays until Esc again, or until the
//   paused screen's resume button is pressed; its quit button ends the run.
//   While paused, presses reach only those buttons, never the game.
class SdlEventMapper {
 public:
  struct Outcome {
    bool quit = false;
    bool toggleFullscreen = false;
  };

  // The window's size in event units and the drawable's in pixels (they
  // differ on high-DPI screens).
  void SetSpace(Vec2 windowSize, Vec2 drawableSize);
  // Off while a replay plays: the player's pointer, keys and focus changes
  // reach nothing (closing the window and F11 still do).
  bool playerInput = true;
  Outcome Handle(World& world, const SDL_Event& event);

  // The key name the game uses for an SDL key: SDL's own name, lower-case.
  static std::string KeyName(SDL_Keycode key);

 private:
  Vec2 MousePixels(int x, int y) const;
  Vec2 FingerPixels(float x, float y) const;
  void Pause(World& world, bool paused);
  // A press on the paused screen.
  void PressWhilePaused(World& world, Vec2 pixel, Outcome& out);

  Vec2 window_{1280, 720}, drawable_{1280, 720};
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool pausedByFocus_ = false;
  bool pausedByPlayer_ = false;
};

}  // namespace hd
