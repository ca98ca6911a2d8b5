#pragma once
#include "core/Joystick.h"

namespace hd {

// The stick at a fixed place on the screen: press its ring and drag. Its
// ring is always shown, so a reset keeps it on.
class FixedJoystick : public Joystick {
 public:
  void ResetStick() override;
  void Start() override;
};

}  // namespace hd
