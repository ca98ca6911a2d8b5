#pragma once

namespace hd {

// How the camera brain moves from one virtual camera to the next. "In"
// names the incoming camera (the blend's end), "Out" the outgoing one (its
// start): EaseIn settles gently onto the new camera, HardIn arrives at full
// speed. Custom follows the brain's own curve.
enum class CameraBlendStyle {
  Cut = 0,
  EaseInOut = 1,
  EaseIn = 2,
  EaseOut = 3,
  HardIn = 4,
  HardOut = 5,
  Linear = 6,
  Custom = 7,
};

}  // namespace hd
