#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/RenderStats.h"

namespace hd {

class World;

struct WindowOptions {
  int width = 1280;  // window size in screen units (pixels on a plain screen)
  int height = 720;
  // SDL's offscreen driver: a real OpenGL context and no display, for
  // screenshots, tests and benchmarks.
  bool headless = false;
  bool vsync = true;
  bool fullscreen = false;
  // Smoother edges cost the software rasteriser dearly at 1280 x 720 (about
  // 2.5 ms a frame for the smoothing pass, 8 ms for 4x multisampling), so
  // both are off unless asked for; with a hardware driver, 4 samples is the
  // better choice.
  int msaaSamples = 0;       // 4 for multisampling (then no smoothing pass)
  bool smoothEdges = false;  // a smoothing pass over the finished scene
  // The smoothing pass wherever it is cheap: always on a hardware driver and
  // for offscreen pictures, but not in a window that a software rasteriser
  // draws, where the pass alone takes about a third of a 720p frame.
  bool smoothEdgesIfAffordable = false;
  std::string title = "hoverdig";
  std::string contentDir;  // where textures and mesh files named by scene data live
  // x, y, width, height in pixels, origin bottom left, kept through every
  // resize; none: the safe area is the whole window.
  std::optional<std::array<float, 4>> safeArea;
  // False while a replay plays: the window's pointer, keys and focus feed
  // nothing, and its size is not the game's screen (the replay's own is).
  bool playerInput = true;
  std::string generatedDir;  // where the build put the pictures it made (the UI sprites)
};

// Frame-time figures since the front end was made.
struct FrameReport {
  size_t frames = 0;
  double frameMedianMs = 0, frame95Ms = 0;    // from one frame shown to the next
  double renderMedianMs = 0, render95Ms = 0;  // drawing and showing alone
  double firstFrameMs = 0;  // from the process start to the first frame shown
  RenderStats last;         // what the last frame drew
};

// The game in a window: an SDL2 window with an OpenGL 3.3 core context,
// the world drawn into a framebuffer object (so the window and a headless
// screenshot share one path), SDL input fed to the world's Input service
// and pause. SDL and GL stay inside; nothing here throws.
//
// The app loop (a paused game is drawn, shaded, but not moved on; the
// game moves in fixed 1/60 s frames, as many as the time since the last
// picture holds, see Runner.cpp):
//   while (frontEnd->PumpEvents()) {
//     for (each whole 1/60 s of frontEnd->FrameSeconds(), a few at most)
//       if (!world.paused()) world.Tick(1.0f / 60);
//     frontEnd->Render();
//   }
//   frontEnd->SaveScreenshot(path, error);  // --screenshot, after the last frame
//   std::cout << frontEnd->StatsText();     // --stats
class WindowFrontEnd {
 public:
  // Null with `error` set (one line, ready for the player) when no window or
  // context can be made.
  static std::unique_ptr<WindowFrontEnd> Create(World& world, const WindowOptions& options, std::string& error);
  ~WindowFrontEnd();
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  // Feeds the window's events to the world (pointer, keys, pause, size);
  // false once the player has closed the window. While the game is paused
  // it waits a little for events instead of spinning.
  bool PumpEvents();
  // The wall-clock time since the previous call, at most 0.1 s (a stall
  // must not throw the game forward); 1/60 s on the first call and on the
  // first call after a pause.
  float FrameSeconds();
  // Draws the world as it stands (scene, UI, the paused shade) and shows it.
  void Render();

  // The last frame drawn, top row first.
  Image ReadFrame() const;
  bool SaveScreenshot(const std::string& path, std::string& error) const;

  // What the last frame drew: draw calls, renderers seen and culled.
  const RenderStats& lastFrameStats() const;
  FrameReport Report() const;
  // The report as the --stats lines printed at exit.
  std::string StatsText() const;
  // True when drawing offscreen (asked for, or SDL_VIDEODRIVER=offscreen).
  bool headless() const;

 private:
  WindowFrontEnd();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hd
