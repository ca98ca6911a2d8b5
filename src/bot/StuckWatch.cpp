#include "bot/StuckWatch.h"

namespace hd {

// Less than this much shorter is no progress: pushing against a wall jitters.
constexpr float kRouteStep = 0.25f;

void StuckWatch::Reset(double now) {
  lastProgress_ = lastWork_ = now;
  bestRoute_ = 1e30f;
}

void StuckWatch::Restart(double now) {
  lastProgress_ = now;
  bestRoute_ = 1e30f;
}

void StuckWatch::Route(double now, float left) {
  if (left < bestRoute_ - kRouteStep) {
    bestRoute_ = left;
    lastProgress_ = now;
  }
}

void StuckWatch::Worked(double now) { lastProgress_ = lastWork_ = now; }

}  // namespace hd
