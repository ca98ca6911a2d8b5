#pragma once
#include "core/Vec3.h"

namespace hd {

// The machine's capsule at one machine level.
struct ColliderValues {
  Vec3 center;  // in the object's local space
  float radius = 0.5f;
  float height = 2;
};

}  // namespace hd
