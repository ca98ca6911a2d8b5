#pragma once
#include "core/Vec3.h"

namespace hd {

// An axis-aligned box given by its centre and half sizes.
struct Bounds {
  Vec3 center;
  Vec3 extents;

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }

  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

  bool Contains(const Vec3& p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Touching counts as intersecting.
  bool Intersects(const Bounds& o) const {
    const Vec3 d = center - o.center;
    return Mathf::Abs(d.x) <= extents.x + o.extents.x && Mathf::Abs(d.y) <= extents.y + o.extents.y &&
           Mathf::Abs(d.z) <= extents.z + o.extents.z;
  }
};

}  // namespace hd
