#pragma once
#include <limits>

#include "core/Component.h"
#include "core/Quat.h"
#include "core/Vec3.h"

namespace hd {

// Spins its object about its own axes at a constant rate.
class Rotator : public Behaviour {
 public:
  Vec3 EulerAngles;  // degrees per second

  void Update() override;

 private:
  // The last frame's turn, kept while the rate and the frame time stay: most
  // frames are alike, and the turn is the same numbers every time.
  Vec3 turnFor_{std::numeric_limits<float>::quiet_NaN(), 0, 0};  // none yet
  Quat turn_ = Quat::Identity();
};

}  // namespace hd
