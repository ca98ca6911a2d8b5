#include "util/FloatingAnimation.h"

#include "core/Mathf.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(FloatingAnimation, Behaviour) {
  type.Field("targetPos", &FloatingAnimation::targetPos)
      .Field("durationToTargetPos", &FloatingAnimation::durationToTargetPos)
      .Field("randomStartPos", &FloatingAnimation::randomStartPos)
      .Field("isAtStart", &FloatingAnimation::isAtStart);
}

void FloatingAnimation::OnEnable() {
  startPos = object()->localPosition();
  if (randomStartPos) {
    const int side = world().random().Range(0, 1);
    isAtStart = side == 0;
    if (side == 1) object()->SetLocalPosition(targetPos);
  }
  StartSequence(C_MovingToPosition());
}

TimedSequence FloatingAnimation::C_MovingToPosition() {
  // One pass after another, each as the design's fresh C_MovingToPosition
  // would run it; switching the object off ends the loop.
  for (;;) {
    const Vec3 from = object()->localPosition();
    const Vec3 to = isAtStart ? targetPos : startPos;
    const double start = world().time();
    bool tookAFrame = false;
    // The clock read once a frame: every gem of a site floats, every frame.
    for (double now = start; now < start + durationToTargetPos; now = world().time()) {
      const float t = Mathf::Clamp01(static_cast<float>((now - start) / durationToTargetPos));
      object()->SetLocalPosition(from + (to - from) * t);
      co_await NextFrame();
      tookAFrame = true;
    }
    object()->SetLocalPosition(to);
    isAtStart = !isAtStart;
    // A pass of no time (a duration of 0 or less) would be followed at once
    // by the next, without end: such a float flips once a frame instead.
    if (!tookAFrame) co_await NextFrame();
  }
}

}  // namespace hd
