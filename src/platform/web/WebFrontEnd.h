#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hd {

class World;

struct WebOptions {
  std::string canvas = "#canvas";  // the page's canvas, as a CSS selector
  std::string contentDir;          // where textures and mesh files named by scene data live
  std::string generatedDir;        // where the pictures the build made (the UI sprites) were packed
  bool smoothEdges = true;         // the smoothing pass over the scene, as in the window
  double pictureScale = 0;         // a fixed share of the screen for the picture; 0: follows the device's speed
};

// What a run on the page measured, for the page's own figures.
struct PageStats {
  double firstPictureMs = 0;  // from the page's navigation start to the first picture drawn
  int64_t pictures = 0;       // pictures drawn
  int64_t steps = 0;          // frames the world moved
  double seconds = 0;         // from the first picture to the last
  double picturesPerSecond = 0;
  double drawMedianMs = 0, draw95Ms = 0;  // issuing one picture's drawing
  double stepMedianMs = 0;                // one frame of the world
  int width = 0, height = 0;              // the game's screen, in pixels
  double renderScale = 1;                 // the picture's share of it (per side), last
  double meanRenderScale = 1;             // and on average over the pictures
};

// The game in the browser: a canvas that fills the page (following its
// size and the device pixel ratio), WebGL 2 for the renderer (the window's
// GameRenderer), the page's mouse, touch, key and visibility events into
// the world's input and pause, and the main loop on the browser's
// animation frames. The loop is the window's: each animation frame hands
// the time it stands for (FrameClock) to the app, which moves the world on
// in fixed frames (FramePacer, FrameRunner), and then a picture is drawn.
// A device too slow for the full picture gets a smaller one (RenderScale).
// Nothing here throws.
class WebFrontEnd {
 public:
  // Null with `error` set (one line, for the page) when there is no WebGL 2.
  static std::unique_ptr<WebFrontEnd> Create(World& world, const WebOptions& options, std::string& error);
  ~WebFrontEnd();
  WebFrontEnd(const WebFrontEnd&) = delete;
  WebFrontEnd& operator=(const WebFrontEnd&) = delete;

  // Called on each animation frame with the wall-clock seconds it stands
  // for, to move the world on by the frames those hold; false ends the run.
  using FrameHook = std::function<bool(float seconds)>;
  enum class End { Done, Quit };  // the hook ended the run; the player chose Quit
  // Plays the world on the page's animation frames and returns at once.
  // After each hook a picture is drawn if the world moved or the page or
  // the pause changed. When the run ends the loop stops, the last picture
  // stays on the page, and `finished` is called.
  void Run(FrameHook onFrame, std::function<void(End)> finished);

  PageStats Stats() const;
  // The figures as one JSON object.
  std::string StatsJson() const;

 private:
  WebFrontEnd();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hd
