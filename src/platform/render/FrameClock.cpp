/*
 * Turns clock readings into frame intervals, storing them raw so clamped time is dropped.
 */
#include "platform/render/FrameClock.h"

#include <algorithm>

namespace hd {

double FrameClock::Since(double now) {
  const double elapsed = started_ ? now - last_ : kFirst;
  started_ = true;
  last_ = now;
  return std::clamp(elapsed, 0.0, kLongest);
}

}  // namespace hd
