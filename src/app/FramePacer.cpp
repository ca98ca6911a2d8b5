#include "app/FramePacer.h"

#include <cmath>

namespace hd {

int FramePacer::FramesFor(double seconds) {
  if (seconds > 0) due_ += seconds;
  const double whole = std::round(due_ / kFrame) * kFrame;
  if (due_ < whole && whole - due_ < kSlack) due_ = whole;
  int frames = static_cast<int>(std::floor(due_ / kFrame + 1e-9));
  if (frames >= kMaxFrames) {
    due_ = 0;  // too slow to keep up: the time beyond is let go, and the game slows down
    return kMaxFrames;
  }
  due_ -= frames * kFrame;
  if (due_ < 0) due_ = 0;
  return frames;
}

}  // namespace hd
