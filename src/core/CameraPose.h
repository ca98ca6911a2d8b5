#pragma once
#include "core/Mathf.h"
#include "core/Quat.h"
#include "core/Vec3.h"

namespace hd {

// Where a camera is, where it looks and how wide it sees.
struct CameraPose {
  Vec3 position;
  Quat rotation;
  float fieldOfView = 60;  // vertical, degrees

  // t = 0 gives a, 1 gives b exactly; rotations turn the short way round.
  static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return {Vec3::LerpUnclamped(a.position, b.position, t), Quat::Slerp(a.rotation, b.rotation, t),
            Mathf::LerpUnclamped(a.fieldOfView, b.fieldOfView, t)};
  }
};

}  // namespace hd
