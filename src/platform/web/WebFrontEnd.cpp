#include "platform/web/WebFrontEnd.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>

#include "core/World.h"
#include "platform/render/FrameClock.h"
#include "platform/render/FrameStats.h"
#include "platform/render/GameRenderer.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderTarget.h"
#include "platform/web/PageEvents.h"
#include "platform/web/RenderScale.h"

namespace hd {
namespace {

Vec2 Css(long x, long y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

struct WebFrontEnd::Impl {
  explicit Impl(World& w) : world(w) {}
  World& world;
  WebOptions options;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  RenderTarget target;
  GameRenderer renderer;
  PageEvents events;
  FrameClock clock;
  RenderScale scale;
  FrameHook onFrame;
  std::function<void(End)> finished;
  int width = 0, height = 0;              // the game's screen
  int renderWidth = 0, renderHeight = 0;  // the picture
  double scaleSum = 0;
  int64_t pictures = 0;
  uint64_t firstFrame = 0;  // the world's frame count when the run began
  bool drawnPaused = false;
  double firstPictureMs = 0, lastPictureMs = 0;
  FrameTimes drawTimes, tickTimes;

  // The game's screen is the canvas's CSS size times the device pixel
  // ratio; the picture is drawn at the render scale of that, into a canvas
  // buffer of that size which the page stretches over the canvas. True
  // when either size changed.
  bool SyncSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(options.canvas.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    const int rw = std::max(1, static_cast<int>(std::lround(w * scale.value())));
    const int rh = std::max(1, static_cast<int>(std::lround(h * scale.value())));
    events.SetSpace({static_cast<float>(cssWidth), static_cast<float>(cssHeight)},
                    {static_cast<float>(w), static_cast<float>(h)});
    if (w == width && h == height && rw == renderWidth && rh == renderHeight) return false;
    if (w != width || h != height) world.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    width = w;
    height = h;
    renderWidth = rw;
    renderHeight = rh;
    emscripten_set_canvas_element_size(options.canvas.c_str(), rw, rh);
    return true;
  }

  // One animation frame: the app moves the world on by the frames its time
  // holds, then a picture is drawn if anything changed. False once the run
  // is over.
  bool Frame(double nowMs) {
    // Quit on the paused screen: the page keeps its last picture, the paused one.
    if (events.quitChosen()) {
      if (finished) finished(End::Quit);
      return false;
    }
    const bool resized = SyncSize();
    const bool wasPaused = world.paused();
    // Time away (paused) is not game time: the first frame back is a normal one.
    if (wasPaused) clock.Restart();
    const float seconds = static_cast<float>(clock.Since(nowMs / 1000.0));
    const uint64_t before = world.frameCount();
    const double start = emscripten_performance_now();
    const bool more = onFrame(seconds);
    const uint64_t moved = world.frameCount() - before;
    if (moved > 0) tickTimes.Add((emscripten_performance_now() - start) / static_cast<double>(moved));
    if (world.paused() != wasPaused) scale.Restart();
    if (moved > 0 || resized || pictures == 0 || world.paused() != drawnPaused) Draw(nowMs / 1000.0);
    if (more) return true;
    // The picture left on the page is of the world as the run ends.
    if (finished) finished(End::Done);
    return false;
  }

  void Draw(double now) {
    const double start = emscripten_performance_now();
    target.Resize(renderWidth, renderHeight, 0, options.smoothEdges);
    RenderStats stats;
    drawnPaused = world.paused();
    renderer.Draw(world, target, width, height, stats);
    target.BlitToScreen(renderWidth, renderHeight);
    const double end = emscripten_performance_now();
    drawTimes.Add(end - start);
    if (pictures++ == 0) firstPictureMs = end;
    lastPictureMs = end;
    scaleSum += scale.value();
    // Paused pictures come only when something changes: they say nothing of speed.
    if (!drawnPaused) scale.Picture(now);
  }

  void Listen();

  // The page's callbacks; `data` is the Impl.
  static EM_BOOL OnMouseButton(int type, const EmscriptenMouseEvent* e, void* data) {
    Impl& m = *static_cast<Impl*>(data);
    m.events.MouseButton(m.world, e->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, Css(e->clientX, e->clientY));
    // Pressed on the canvas: no text selection or drag of the page begins.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  }

  static EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* data) {
    Impl& m = *static_cast<Impl*>(data);
    m.events.MouseMove(m.world, Css(e->clientX, e->clientY));
    return EM_FALSE;
  }

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    Impl& m = *static_cast<Impl*>(data);
    const PageEvents::TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PageEvents::TouchPhase::Start
                                         : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PageEvents::TouchPhase::Move
                                                                              : PageEvents::TouchPhase::End;
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (t.isChanged) m.events.Touch(m.world, t.identifier, phase, Css(t.clientX, t.clientY));
    }
    // Handled here: no scrolling, no zoom, and no mouse events made up from the touch.
    return EM_TRUE;
  }

  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    Impl& m = *static_cast<Impl*>(data);
    m.events.Key(m.world, e->key, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat);
    return EM_FALSE;
  }

  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* data) {
    Impl& m = *static_cast<Impl*>(data);
    m.events.LostFocus(m.world);
    return EM_FALSE;
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    Impl& m = *static_cast<Impl*>(data);
    m.events.Hidden(m.world, e->hidden);
    // A hidden page may be closed without another word: what is not yet
    // written goes now, as a desktop run writes it on exit.
    if (e->hidden) m.world.prefs().Flush();
    return EM_FALSE;
  }

  static EM_BOOL OnAnimationFrame(double nowMs, void* data) {
    return static_cast<Impl*>(data)->Frame(nowMs) ? EM_TRUE : EM_FALSE;
  }
};

void WebFrontEnd::Impl::Listen() {
  const char* canvas = options.canvas.c_str();
  // Presses start on the canvas; moves and releases are followed on the
  // whole window, so a drag that leaves the canvas still ends.
  emscripten_set_mousedown_callback(canvas, this, EM_FALSE, OnMouseButton);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouseButton);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouseMove);
  emscripten_set_touchstart_callback(canvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, OnTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnBlur);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
}

WebFrontEnd::WebFrontEnd() = default;
WebFrontEnd::~WebFrontEnd() {
  if (impl_ && impl_->context > 0) emscripten_webgl_destroy_context(impl_->context);
}

std::unique_ptr<WebFrontEnd> WebFrontEnd::Create(World& world, const WebOptions& options, std::string& error) {
  std::unique_ptr<WebFrontEnd> fe(new WebFrontEnd);
  fe->impl_ = std::make_unique<Impl>(world);
  Impl& m = *fe->impl_;
  m.options = options;
  if (options.pictureScale > 0) m.scale.Fix(options.pictureScale);

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // Depth, stencil and multisampling live in the renderer's own target; the
  // page's buffer only receives the finished picture (a multisampled one
  // could not take it).
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  m.context = emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
  if (m.context <= 0) {
    error = "this browser cannot give the game WebGL 2";
    return nullptr;
  }
  emscripten_webgl_make_context_current(m.context);
  if (!m.renderer.Init(options.contentDir, options.generatedDir, error)) {
    error = "cannot set up the renderer: " + error;
    return nullptr;
  }
  m.SyncSize();
  m.Listen();
  return fe;
}

void WebFrontEnd::Run(FrameHook onFrame, std::function<void(End)> finished) {
  impl_->onFrame = std::move(onFrame);
  impl_->finished = std::move(finished);
  impl_->firstFrame = impl_->world.frameCount();
  emscripten_request_animation_frame_loop(Impl::OnAnimationFrame, impl_.get());
}

PageStats WebFrontEnd::Stats() const {
  const Impl& m = *impl_;
  PageStats s;
  s.firstPictureMs = m.firstPictureMs;
  s.pictures = m.pictures;
  s.steps = static_cast<int64_t>(m.world.frameCount() - m.firstFrame);
  s.seconds = (m.lastPictureMs - m.firstPictureMs) / 1000.0;
  s.picturesPerSecond = s.seconds > 0 ? static_cast<double>(m.pictures - 1) / s.seconds : 0;
  s.drawMedianMs = m.drawTimes.Median();
  s.draw95Ms = m.drawTimes.Percentile(95);
  s.stepMedianMs = m.tickTimes.Median();
  s.width = m.width;
  s.height = m.height;
  s.renderScale = m.scale.value();
  s.meanRenderScale = m.pictures > 0 ? m.scaleSum / static_cast<double>(m.pictures) : 1;
  return s;
}

std::string WebFrontEnd::StatsJson() const {
  const PageStats s = Stats();
  char text[512];
  std::snprintf(text, sizeof text,
                "{\"firstPictureMs\": %.1f, \"pictures\": %lld, \"steps\": %lld, \"seconds\": %.3f, "
                "\"picturesPerSecond\": %.2f, \"drawMedianMs\": %.2f, \"draw95Ms\": %.2f, "
                "\"stepMedianMs\": %.2f, \"width\": %d, \"height\": %d, \"renderScale\": %.3f, "
                "\"meanRenderScale\": %.3f}",
                s.firstPictureMs, static_cast<long long>(s.pictures), static_cast<long long>(s.steps), s.seconds,
                s.picturesPerSecond, s.drawMedianMs, s.draw95Ms, s.stepMedianMs, s.width, s.height, s.renderScale,
                s.meanRenderScale);
  return text;
}

}  // namespace hd
