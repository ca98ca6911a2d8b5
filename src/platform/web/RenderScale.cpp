#include "platform/web/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace hd {

bool RenderScale::Picture(double now) {
  if (fixed_) return false;
  if (!started_) {
    started_ = true;
    windowStart_ = now;
    pictures_ = 0;
    return false;
  }
  ++pictures_;
  const double elapsed = now - windowStart_;
  if (elapsed < kWindow) return false;
  const double rate = pictures_ / elapsed;
  windowStart_ = now;
  pictures_ = 0;
  const double old = scale_;
  // Drawing time goes with the pixel count, the square of the scale.
  if (rate < kSlow)
    scale_ = std::max(kMin, scale_ * std::sqrt(rate / kAim));
  else if (rate > kFast)
    scale_ = std::min(1.0, scale_ * kStepUp);
  return scale_ != old;
}

}  // namespace hd
