#include "bot/Finger.h"

#include "bot/Sight.h"
#include "core/Input.h"
#include "core/UiRaycast.h"
#include "core/World.h"

namespace hd {
namespace {

// Where a finger goes down to steer, as fractions of the screen: the lower
// middle first, where a thumb rests, then around it.
constexpr Vec2 kAnchors[] = {{0.72f, 0.28f}, {0.28f, 0.28f}, {0.5f, 0.42f}, {0.72f, 0.55f},
                             {0.28f, 0.55f}, {0.5f, 0.7f},   {0.15f, 0.15f}, {0.85f, 0.15f}};
constexpr int kAnchorCount = static_cast<int>(sizeof kAnchors / sizeof kAnchors[0]);
// A drag this much past the ring's edge is sure to read as full deflection.
constexpr float kFullReach = 1.15f;

}  // namespace

bool Finger::PickAnchor(World& world, const Sight& sight) {
  const Vec2 screen = world.screenSize;
  const float margin = sight.stickRadiusPixels * kFullReach;
  for (int i = 0; i < kAnchorCount; ++i) {
    const int k = (anchorIndex_ + i) % kAnchorCount;
    Vec2 p{kAnchors[k].x * screen.x, kAnchors[k].y * screen.y};
    // Room for a full drag every way, on the screen.
    if (p.x - margin < 0 || p.y - margin < 0 || p.x + margin > screen.x || p.y + margin > screen.y) continue;
    if (IsPointerOverUi(world, p)) continue;
    anchor_ = p;
    anchorIndex_ = k;
    return true;
  }
  return false;
}

void Finger::Release(Input& input) {
  if (state_ != State::Up) input.FeedPointerUp();
  state_ = State::Up;
}

void Finger::Apply(World& world, Input& input, const Sight& sight, const Intent& intent) {
  const int64_t frame = static_cast<int64_t>(world.frameCount());
  // A tap under way finishes first: down this frame, up the next.
  if (state_ == State::TapDown) {
    input.FeedPointerUp();
    state_ = State::Up;
    return;
  }
  switch (intent.kind) {
    case Intent::Kind::Lift:
      Release(input);
      return;

    case Intent::Kind::Tap:
      if (state_ != State::Up) {  // one finger: let go of the stick first
        Release(input);
        return;
      }
      input.FeedPointerDown(intent.point);
      state_ = State::TapDown;
      tapPoint_ = intent.point;
      ++taps_;
      lastTapFrame_ = frame;
      return;

    case Intent::Kind::Steer:
      if (!sight.stickLive) {
        Release(input);
        return;
      }
      if (state_ == State::Up) {
        if (!PickAnchor(world, sight)) return;
        input.FeedPointerDown(anchor_);
        state_ = State::StickDown;
        framesDown_ = 0;
        return;
      }
      // The stick takes the touch in the frame it goes down; one it refused
      // (it landed on something) is lifted and put down elsewhere.
      if (++framesDown_ >= 2 && !sight.stickHeld) {
        Release(input);
        if (++refusals_ >= 2) {
          anchorIndex_ = (anchorIndex_ + 1) % kAnchorCount;
          refusals_ = 0;
        }
        return;
      }
      refusals_ = sight.stickHeld ? 0 : refusals_;
      Vec2 stick = Vec2::ClampMagnitude(intent.stick, 1);
      if (stick.SqrLength() > 0.98f) stick = stick.Normalized() * kFullReach;
      input.FeedPointerMove(anchor_ + stick * sight.stickRadiusPixels);
      state_ = State::Dragging;
      return;
  }
}

}  // namespace hd
