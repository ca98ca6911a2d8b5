#pragma once
#include <memory>
#include <string>

#include "core/Vec2.h"

struct SDL_Window;

namespace hd {

struct WindowOptions;

// The SDL window and its OpenGL 3.3 core context. With `headless` it uses
// SDL's offscreen driver: a real context and no display.
class GlWindow {
 public:
  static std::unique_ptr<GlWindow> Open(const WindowOptions& options, std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  bool offscreen() const { return offscreen_; }
  // Pixels to draw into (larger than the window's size on high-DPI screens).
  Vec2 drawableSize() const;
  // The window's size in the units of mouse events.
  Vec2 windowSize() const;
  void ToggleFullscreen();
  void Present();

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
};

}  // namespace hd
