/*
 * Turns page events into pointer, key and pause input for the world. Positions pass through
 * ToPixels, which relies on the sizes last given to SetSpace. While the world is paused, presses
 * go to the paused screen's buttons instead of the tracker. Two flags remember whether the player
 * or the page began a pause, so that showing the page again ends only a pause that hiding it
 * began.
 */
#include "platform/web/PageEvents.h"

#include <cctype>

#include "core/Input.h"
#include "core/World.h"
#include "platform/render/PauseLayout.h"

namespace hd {

void PageEvents::SetSpace(Vec2 cssSize, Vec2 pixelSize) {
  css_ = cssSize;
  pixels_ = pixelSize;
}

Vec2 PageEvents::ToPixels(Vec2 css) const {
  // A canvas with no size yet scales by 1 instead of dividing by zero. At 1280x720 CSS and
  // 2560x1440 pixels, the top-left CSS pixel (0, 0) becomes (1, 1439).
  const float sx = css_.x > 0 ? pixels_.x / css_.x : 1.0f;
  const float sy = css_.y > 0 ? pixels_.y / css_.y : 1.0f;
  // The centre of the pointed-at CSS pixel, counted from the bottom.
  return {(css.x + 0.5f) * sx, (css_.y - css.y - 0.5f) * sy};
}

void PageEvents::MouseButton(World& world, int button, bool down, Vec2 css) {
  // Only presses are diverted; releases still reach the tracker during a pause.
  if (world.paused() && down) {
    if (button == 0) PressWhilePaused(world, css);
    return;
  }
  // The DOM counts buttons from 0, the tracker (as SDL) from 1.
  if (Input* input = world.Get<Input>()) pointer_.MouseButton(*input, button + 1, down, ToPixels(css));
}

void PageEvents::MouseMove(World& world, Vec2 css) {
  if (Input* input = world.Get<Input>()) pointer_.MouseMove(*input, ToPixels(css));
}

void PageEvents::Touch(World& world, int64_t id, TouchPhase phase, Vec2 css) {
  if (phase == TouchPhase::Start && world.paused()) {
    PressWhilePaused(world, css);
    return;
  }
  Input* input = world.Get<Input>();
  if (!input) return;
  switch (phase) {
    case TouchPhase::Start: pointer_.TouchDown(*input, id, ToPixels(css)); break;
    case TouchPhase::Move: pointer_.TouchMove(*input, id, ToPixels(css)); break;
    case TouchPhase::End: pointer_.TouchUp(*input, id, ToPixels(css)); break;
  }
}

std::string PageEvents::KeyName(std::string_view key) {
  struct Named {
    std::string_view web, game;
  };
  // The keys whose DOM name differs from the desktop's; the rest only lose their case.
  static constexpr Named kNamed[] = {
      {"ArrowUp", "up"},       {"ArrowDown", "down"}, {"ArrowLeft", "left"}, {"ArrowRight", "right"},
      {" ", "space"},          {"Enter", "return"},   {"Escape", "escape"},  {"Esc", "escape"},
  };
  for (const Named& n : kNamed)
    if (key == n.web) return std::string(n.game);
  std::string name(key);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of a non-ASCII key name can be.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

void PageEvents::Key(World& world, std::string_view key, bool down, bool repeat) {
  // Without this, holding Esc would flip the pause on every repeat.
  if (repeat) return;  // held keys stay held; the repeat is not a new press
  const std::string name = KeyName(key);
  if (Input* input = world.Get<Input>()) input->FeedKey(name, down);
  if (down && name == "escape") {
    // Esc during a pause of either kind resumes, and both flags then end up false.
    pausedByPlayer_ = !world.paused();
    pausedByPage_ = false;
    Pause(world, pausedByPlayer_);
  }
}

void PageEvents::Hidden(World& world, bool hidden) {
  // If the world is already paused, the page does not claim the pause, so showing the page again
  // leaves it in place.
  if (hidden && !world.paused()) {
    pausedByPage_ = true;
    Pause(world, true);
  } else if (!hidden && pausedByPage_ && !pausedByPlayer_) {
    pausedByPage_ = false;
    Pause(world, false);
  }
}

void PageEvents::LostFocus(World& world) {
  if (Input* input = world.Get<Input>()) {
    pointer_.Cancel(*input);
    input->ReleaseAll();
  }
}

void PageEvents::PressWhilePaused(World& world, Vec2 css) {
  const PauseLayout layout = LayOutPause(static_cast<int>(pixels_.x), static_cast<int>(pixels_.y));
  switch (layout.At(ToPixels(css))) {
    case PauseLayout::Hit::Resume:
      pausedByPlayer_ = pausedByPage_ = false;
      Pause(world, false);
      break;
    // Only noted here: the world stays paused until the owner reads quitChosen().
    case PauseLayout::Hit::Quit: quitChosen_ = true; break;
    case PauseLayout::Hit::None: break;
  }
}

void PageEvents::Pause(World& world, bool paused) {
  // Leaving early when nothing changes keeps the held pointer from being cancelled, and the pause
  // from being fed, twice.
  if (world.paused() == paused) return;
  Input* input = world.Get<Input>();
  if (!input) {
    world.SetPaused(paused);
    return;
  }
  // Whatever was held is let go: the next touch starts afresh.
  if (paused) pointer_.Cancel(*input);
  input->FeedPause(world, paused);
}

}  // namespace hd
