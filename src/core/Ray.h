#pragma once
#include "core/Vec3.h"

namespace hd {

// A half-line from origin along a unit direction: screen picks, casts.
struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::Forward();

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace hd
