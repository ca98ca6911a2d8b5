#pragma once
#include "core/Component.h"
#include "core/Vec3.h"

namespace hd {

// Sends a shake to the virtual cameras whose CameraImpulseListener hears its
// channel: a short oscillation along the impulse velocity (world axes) that
// dies away over `impulseDuration`; its peak is about the velocity's length
// in units. Impulses add up when they overlap.
class CameraImpulseSource : public Component {
 public:
  Vec3 defaultVelocity{0, -0.25f, 0};
  float impulseDuration = 0.2f;   // seconds
  float impulseFrequency = 15;    // oscillations per second
  int channel = 1;                // bit mask listeners match against

  // An impulse of defaultVelocity x strength; 0 sends nothing.
  void GenerateImpulse(float strength);
  void GenerateImpulseWithVelocity(Vec3 velocity);
};

}  // namespace hd
