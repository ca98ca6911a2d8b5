#pragma once
#include <vector>

namespace hd {

// One key of a Curve. Tangents are slopes (value per unit of time) on the
// side leading into the key and the side leaving it. An infinite tangent on
// either side of a segment holds the value flat until the next key (a step).
struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// An editable float curve from scene data: keys joined by cubic Hermite
// segments, flat before the first key and after the last.
struct Curve {
  std::vector<CurveKey> keys;

  // 0 for a curve without keys. Keys may come in any order: scene files are
  // hand-written, so the segment around t is found by time, not by position.
  float Evaluate(float t) const;

  // A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);
  // An S-shape from (t0, v0) to (t1, v1) that starts and ends at rest.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  // The same value everywhere.
  static Curve Constant(float value);
};

}  // namespace hd
