/*
 * Turns picture times into counts of whole simulation steps.
 */
#include "platform/web/FrameStepper.h"

#include <cmath>

namespace hd {

int FrameStepper::Advance(double now) {
  if (!started_) {
    started_ = true;
    last_ = now;
    banked_ = 0;
    return 1;
  }
  const double elapsed = now - last_;
  last_ = now;
  if (elapsed > 0) banked_ += elapsed;
  // At 120 Hz the bank holds 0.0083, then 0.0167: no step, then one.
  int steps = static_cast<int>(std::floor((banked_ + kSlack) / kStep));
  if (steps > kMaxSteps) {
    banked_ = 0;
    return kMaxSteps;
  }
  if (steps < 0) steps = 0;
  banked_ -= steps * kStep;
  return steps;
}

}  // namespace hd
