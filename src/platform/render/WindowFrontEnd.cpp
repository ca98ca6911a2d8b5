/*
 * Runs the game's window around one Impl that holds the window, the renderer, the event mapper and
 * the timings. Create fills it in, after which PumpEvents, FrameSeconds and Render are called in
 * turn for each picture. Render draws the world into a target of its own and copies that to the
 * window, so ReadFrame and SaveScreenshot read the target and work without a display. It also
 * records how long each picture took, and Report and StatsText turn those records into figures.
 */
#include "platform/render/WindowFrontEnd.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "core/World.h"
#include "platform/render/FrameClock.h"
#include "platform/render/FrameStats.h"
#include "platform/render/GameRenderer.h"
#include "platform/render/Gl.h"
#include "platform/render/GlWindow.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SdlEvents.h"

namespace hd {
namespace {

using Clock = std::chrono::steady_clock;
// Taken while the program's libraries start, before main: the start the
// "first frame shown" figure counts from.
const Clock::time_point kProcessStart = Clock::now();

// Keeps fractions of a millisecond: 1500 microseconds give 1.5, not 1.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Mesa's CPU drivers name themselves so; any other driver has a GPU behind it.
bool SoftwareRasteriser() {
  // Needs a current GL context, so Create asks only once the window is open.
  const GLubyte* name = glGetString(GL_RENDERER);
  // A driver that gives no name counts as software, which leaves the costly smoothing pass off.
  if (!name) return true;
  const std::string renderer(reinterpret_cast<const char*>(name));
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software"})
    if (renderer.find(cpu) != std::string::npos) return true;
  return false;
}

}  // namespace

struct WindowFrontEnd::Impl {
  explicit Impl(World& w) : world(w) {}
  // Held by reference: the world must outlive the front end.
  World& world;
  WindowOptions options;
  // Declared before the target and the renderer, so it is destroyed after them and outlasts
  // whatever GL objects they hold.
  std::unique_ptr<GlWindow> window;
  RenderTarget target;
  GameRenderer renderer;
  SdlEventMapper events;
  FrameClock clock;
  FrameTimes frameTimes, renderTimes;
  RenderStats last;
  // The zero time means that no frame has been shown yet; Render tests for it.
  Clock::time_point lastShown{};
  double firstFrameMs = 0;
  bool quit = false;

  // The world hears of a size only when it changes, and not at all during a replay. The safe area
  // is written after SetScreenSize so that the area from the options has the last word on every
  // resize.
  void SyncScreenSize() {
    const Vec2 size = window->drawableSize();
    if (options.playerInput && !(size == world.screenSize)) {
      world.SetScreenSize(size);
      if (const auto& a = options.safeArea) world.safeArea = {(*a)[0], (*a)[1], (*a)[2], (*a)[3]};
    }
    // Window units and pixels can differ: on a dense screen a 1280 x 720 window may have 2560 x
    // 1440 pixels. The mapper therefore gets both sizes.
    events.SetSpace(window->windowSize(), size);
  }
};

// Defined here, where Impl is a complete type, because the unique_ptr in the header cannot delete
// an incomplete one.
WindowFrontEnd::WindowFrontEnd() = default;
WindowFrontEnd::~WindowFrontEnd() = default;

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Create(World& world, const WindowOptions& options,
                                                       std::string& error) {
  std::unique_ptr<WindowFrontEnd> fe(new WindowFrontEnd);
  fe->impl_ = std::make_unique<Impl>(world);
  Impl& m = *fe->impl_;
  m.options = options;
  m.window = GlWindow::Open(options, error);
  if (!m.window) return nullptr;
  if (!m.renderer.Init(options.contentDir, options.generatedDir, error)) {
    error = "cannot set up the renderer: " + error;
    return nullptr;
  }
  // Changes the front end's own copy of the options, which Render reads for each frame. An
  // offscreen window gets the pass without the driver being asked.
  if (options.smoothEdgesIfAffordable && !options.smoothEdges)
    m.options.smoothEdges = m.window->offscreen() || !SoftwareRasteriser();
  m.events.playerInput = options.playerInput;
  m.SyncScreenSize();
  return fe;
}

bool WindowFrontEnd::headless() const { return impl_->window->offscreen(); }

bool WindowFrontEnd::PumpEvents() {
  Impl& m = *impl_;
  // Brings the sizes up to date before events are mapped; the second call below picks up a resize
  // or fullscreen switch made by these events.
  m.SyncScreenSize();
  auto handle = [&](const SDL_Event& e) {
    const SdlEventMapper::Outcome out = m.events.Handle(m.world, e);
    if (out.quit) m.quit = true;
    if (out.toggleFullscreen) m.window->ToggleFullscreen();
  };
  // The wait ends after 100 ms or one event, and the loop after it drains the rest, so a paused
  // window still gets back to drawing.
  SDL_Event e;
  // Paused, the game has nothing to move: wait for the player instead of spinning.
  if (m.world.paused() && !m.window->offscreen() && SDL_WaitEventTimeout(&e, 100)) handle(e);
  while (SDL_PollEvent(&e)) handle(e);
  m.SyncScreenSize();
  // Time away (paused) is not game time: the first frame back is a normal one.
  if (m.world.paused()) m.clock.Restart();
  // Nothing clears quit, so after one false each later call returns false too.
  return !m.quit;
}

float WindowFrontEnd::FrameSeconds() {
  // The clock is given seconds since the process start, not a difference; it works out the step
  // itself.
  return static_cast<float>(impl_->clock.Since(Ms(Clock::now() - kProcessStart) / 1000.0));
}

void WindowFrontEnd::Render() {
  Impl& m = *impl_;
  const Clock::time_point start = Clock::now();
  const Vec2 size = m.window->drawableSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  m.target.Resize(w, h, m.options.msaaSamples, m.options.smoothEdges);
  RenderStats stats;
  m.renderer.Draw(m.world, m.target, m.target.width(), m.target.height(), stats);
  if (m.window->offscreen()) {
    glFinish();  // nothing is shown: finishing is what makes the frame's time real
  } else {
    m.target.BlitToScreen(w, h);
    m.window->Present();
  }
  const Clock::time_point end = Clock::now();
  // Includes Present, so with vsync on any wait for the screen counts as render time.
  m.renderTimes.Add(Ms(end - start));
  // The first frame has no earlier one to measure from. Three calls to Render add three render
  // times but only two frame times.
  if (m.lastShown != Clock::time_point{})
    m.frameTimes.Add(Ms(end - m.lastShown));
  else
    m.firstFrameMs = Ms(end - kProcessStart);
  m.lastShown = end;
  m.last = stats;
}

Image WindowFrontEnd::ReadFrame() const {
  Image image;
  image.width = impl_->target.width();
  image.height = impl_->target.height();
  image.rgba = impl_->target.ReadPixels();
  return image;
}

bool WindowFrontEnd::SaveScreenshot(const std::string& path, std::string& error) const {
  if (impl_->target.width() == 0) {
    error = path + ": no frame has been drawn yet";
    return false;
  }
  return WritePng(path, ReadFrame(), error);
}

const RenderStats& WindowFrontEnd::lastFrameStats() const { return impl_->last; }

FrameReport WindowFrontEnd::Report() const {
  const Impl& m = *impl_;
  FrameReport r;
  // Counted from the render times, since the frame times lack the first frame.
  r.frames = m.renderTimes.count();
  r.frameMedianMs = m.frameTimes.Median();
  r.frame95Ms = m.frameTimes.Percentile(95);
  r.renderMedianMs = m.renderTimes.Median();
  r.render95Ms = m.renderTimes.Percentile(95);
  r.firstFrameMs = m.firstFrameMs;
  r.last = m.last;
  return r;
}

std::string WindowFrontEnd::StatsText() const {
  const FrameReport r = Report();
  char text[512];
  std::snprintf(text, sizeof(text),
                "frames: %zu\n"
                "frame time: median %.2f ms, 95th percentile %.2f ms\n"
                "render time: median %.2f ms, 95th percentile %.2f ms\n"
                "first frame shown: %.0f ms after start\n"
                "last frame: %d draw calls, %d mesh renderers (%d visible, %d shadow casters), %d particles, "
                "%d UI quads\n",
                r.frames, r.frameMedianMs, r.frame95Ms, r.renderMedianMs, r.render95Ms, r.firstFrameMs,
                r.last.drawCalls, r.last.meshRenderers, r.last.visible, r.last.shadowCasters, r.last.particles,
                r.last.uiQuads);
  return text;
}

}  // namespace hd
