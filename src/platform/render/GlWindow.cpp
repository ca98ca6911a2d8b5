/*
 * Opens an SDL window with an OpenGL context and manages its life. Open works in the order SDL
 * demands: hints, video start, context attributes, window, context, then the version check and
 * swap interval. Once the GlWindow object exists, each early return lets its destructor undo
 * whatever has been made so far. The offscreen flag set during Open later turns ToggleFullscreen
 * and Present into no-ops.
 */
#include "platform/render/GlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/WindowFrontEnd.h"

namespace hd {

std::unique_ptr<GlWindow> GlWindow::Open(const WindowOptions& options, std::string& error) {
  // Must precede SDL_InitSubSystem, which picks the driver.
  if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touch is read as touch: SDL's mouse copies of it would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // On failure no GlWindow exists yet, so its destructor doesn't quit a subsystem that never
  // started.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = options.headless
                ? std::string("cannot start the offscreen video driver: ") + SDL_GetError()
                : std::string("cannot open a window (") + SDL_GetError() +
                      "); without a display, run with --headless to render offscreen";
    return nullptr;
  }
  std::unique_ptr<GlWindow> w(new GlWindow);
  w->offscreen_ = options.headless;
  if (!options.headless) {
    // With no display SDL falls back to drivers that show nothing; a window
    // nobody can see is not what was asked for (unless asked for by name).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // With SDL_VIDEODRIVER=dummy the dummy driver is accepted; if SDL ended up there by itself,
    // opening fails.
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(wanted && driver == wanted)) {
      error = "no display to open a window on; run with --headless to render offscreen";
      return nullptr;
    }
    // An offscreen driver asked for through the environment is then treated like a headless one
    // when presenting.
    w->offscreen_ = driver == "offscreen";
  }

  // SDL reads these attributes when it creates the window and context, so setting them later would
  // not affect this window.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Depth and multisampling live in our framebuffer object, not the window's.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!options.headless) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen && !options.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // epoxy reports major * 10 + minor, so 33 is 3.3. It asks the current context, which
  // SDL_GL_CreateContext has just made current.
  if (epoxy_gl_version() < 33) {
    error = "the OpenGL driver offers less than version 3.3";
    return nullptr;
  }
  // If plain vsync is refused, -1 asks for adaptive vsync, which swaps at once when a frame is
  // late. Should that fail too, the window still opens.
  if (!options.headless && SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
    SDL_GL_SetSwapInterval(-1);
  return w;
}

GlWindow::~GlWindow() {
  // Released in reverse order of creation: the context belongs to the window, and both need the
  // video subsystem.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 GlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 GlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void GlWindow::ToggleFullscreen() {
  if (offscreen_) return;
  // The desktop flag includes SDL's plain fullscreen bit, so a nonzero result means either kind of
  // full screen, and the toggle leaves it.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warning(std::string("full screen: ") + SDL_GetError());
}

void GlWindow::Present() {
  // A pbuffer has nothing to show; its frame is read back when asked for.
  if (!offscreen_) SDL_GL_SwapWindow(window_);
}

}  // namespace hd
