#pragma once
#include "util/EasingType.h"

namespace hd {

// Turns a normalised time into an eased value. t is 0 at the start of a
// motion and 1 at its end; it is not clamped, and elastic kinds overshoot.
class EasingEquations {
 public:
  EasingEquations() = delete;

  // A type outside Custom..EaseInOutBounce yields 0.
  static float Evaluate(float t, MotionType type, const EasingEquationsParameters& parameters);

  // The bounce every bounce kind is built from; exposed for its own checks.
  static float Bounce(float x);
};

}  // namespace hd
