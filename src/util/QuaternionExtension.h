#pragma once
#include "core/Quat.h"

namespace hd {

// Component-wise arithmetic on quaternions (x, y, z, w). Nothing here
// normalises its result, and t is never clamped.
class QuaternionExtension {
 public:
  QuaternionExtension() = delete;

  // With shortWay, a p on the far side of q (negative dot) is flipped first.
  static Quat Lerp(const Quat& p, const Quat& q, float t, bool shortWay);
  // Spherical interpolation built from ScalarMultiply and Add. Where the
  // angle between p and q is too small to divide by its sine the result is
  // Lerp's; where q is -p (the same rotation) it runs toward -q instead.
  static Quat Slerp(const Quat& p, const Quat& q, float t, bool shortWay);
  static Quat ScalarMultiply(const Quat& input, float scalar);
  static Quat Add(const Quat& p, const Quat& q);
};

}  // namespace hd
