/*
 * Translates each SDL event into pointer, key and pause calls on the world's Input, and returns
 * what the window itself must do as an Outcome. Handle is the entry point; it converts mouse and
 * finger positions to drawable pixels, so SetSpace has to follow every resize or presses land in
 * the wrong place. Two flags remember whether the player or a focus loss began the current pause,
 * and they decide whether regaining focus may end it.
 */
#include "platform/render/SdlEvents.h"

#include <cctype>

#include "core/Input.h"
#include "core/World.h"
#include "platform/render/PauseLayout.h"

namespace hd {
namespace {

// Null when built without HD_RENDER_INPUT, so callers test the result before feeding it.
Input* InputOf(World& world) {
#ifdef HD_RENDER_INPUT
  return world.Get<Input>();
#else
  (void)world;
  return nullptr;
#endif
}

}  // namespace

void SdlEventMapper::SetSpace(Vec2 windowSize, Vec2 drawableSize) {
  window_ = windowSize;
  drawable_ = drawableSize;
}

// With a 1280x720 window on a 2560x1440 drawable, a click at (0, 719) gives (1, 1): half an event
// unit from the left and bottom edges, times two. A window without size scales by 1 instead of
// dividing by zero.
Vec2 SdlEventMapper::MousePixels(int x, int y) const {
  const float sx = window_.x > 0 ? drawable_.x / window_.x : 1.0f;
  const float sy = window_.y > 0 ? drawable_.y / window_.y : 1.0f;
  // The centre of the pointed-at pixel, counted from the bottom.
  return {(static_cast<float>(x) + 0.5f) * sx, (window_.y - static_cast<float>(y) - 0.5f) * sy};
}

Vec2 SdlEventMapper::FingerPixels(float x, float y) const { return {x * drawable_.x, (1.0f - y) * drawable_.y}; }

std::string SdlEventMapper::KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  // tolower is undefined for negative values, which the bytes of a non-ASCII key name can be where
  // char is signed.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

void SdlEventMapper::Pause(World& world, bool paused) {
  if (world.paused() == paused) return;
  if (Input* input = InputOf(world))
    input->FeedPause(world, paused);
  else
    world.SetPaused(paused);
}

void SdlEventMapper::PressWhilePaused(World& world, Vec2 pixel, Outcome& out) {
  const PauseLayout layout = LayOutPause(static_cast<int>(drawable_.x), static_cast<int>(drawable_.y));
  switch (layout.At(pixel)) {
    case PauseLayout::Hit::Resume:
      // Both reasons go, or a stale focus flag could let a later focus gain lift a pause it did
      // not begin.
      pausedByPlayer_ = pausedByFocus_ = false;
      Pause(world, false);
      break;
    case PauseLayout::Hit::Quit: out.quit = true; break;
    case PauseLayout::Hit::None: break;
  }
}

SdlEventMapper::Outcome SdlEventMapper::Handle(World& world, const SDL_Event& e) {
  Outcome out;
  if (!playerInput) {
    out.quit = e.type == SDL_QUIT;
    out.toggleFullscreen = e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11;
    return out;
  }
  Input* input = InputOf(world);
  const bool paused = world.paused();
  switch (e.type) {
    case SDL_QUIT:
      out.quit = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events under this id; the finger cases handle them, so
      // taking both would press twice.
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
      if (paused)
        PressWhilePaused(world, MousePixels(e.button.x, e.button.y), out);
      else if (input)
        input->FeedPointerDown(MousePixels(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      // Not held back by a pause, so a button pressed before it can still be released.
      if (input && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) input->FeedPointerUp();
      break;
    case SDL_MOUSEMOTION:
      if (input && e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_)
        input->FeedPointerMove(MousePixels(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
      if (paused) {
        // The press is not recorded as the pointer's finger, so lifting it sends no release to the
        // game.
        if (!fingerDown_) PressWhilePaused(world, FingerPixels(e.tfinger.x, e.tfinger.y), out);
        break;
      }
      // Only the first finger is the pointer; others wait until it lifts.
      if (input && !fingerDown_) {
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        input->FeedPointerDown(FingerPixels(e.tfinger.x, e.tfinger.y));
      }
      break;
    case SDL_FINGERMOTION:
      if (input && fingerDown_ && e.tfinger.fingerId == finger_)
        input->FeedPointerMove(FingerPixels(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (input && fingerDown_ && e.tfinger.fingerId == finger_) {
        fingerDown_ = false;
        // The lift may be somewhere the last motion did not report; moving first makes the release
        // happen there.
        input->FeedPointerMove(FingerPixels(e.tfinger.x, e.tfinger.y));
        input->FeedPointerUp();
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (e.key.repeat) break;  // held keys stay held; the repeat is not a new press
      if (input) input->FeedKey(KeyName(e.key.keysym.sym), down);
      if (down && e.key.keysym.sym == SDLK_ESCAPE) {
        pausedByPlayer_ = !world.paused();
        // Esc takes over from a focus pause: pressed during one, it resumes the game and leaves
        // nothing for focus to undo.
        pausedByFocus_ = false;
        Pause(world, pausedByPlayer_);
      }
      if (down && e.key.keysym.sym == SDLK_F11) out.toggleFullscreen = true;
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          // A pause already running keeps its reason, so regaining focus will not end one the
          // player chose.
          if (!world.paused()) {
            pausedByFocus_ = true;
            Pause(world, true);
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          if (pausedByFocus_ && !pausedByPlayer_) {
            pausedByFocus_ = false;
            Pause(world, false);
          }
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return out;
}

}  // namespace hd
