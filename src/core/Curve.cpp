#include "core/Curve.h"

#include <cmath>

#include "core/TypeRegistry.h"

namespace hd {

HD_RECORD(CurveKey) {
  type.Field("time", &CurveKey::time)
      .Field("value", &CurveKey::value)
      .Field("inTangent", &CurveKey::inTangent)
      .Field("outTangent", &CurveKey::outTangent);
}

HD_RECORD(Curve) { type.Field("keys", &Curve::keys); }

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  // The latest key at or before t and the earliest key after it. Of keys
  // sharing a time, the last written one is "at or before" and the first one
  // "after", so two keys at one time make a jump from the first to the second.
  const CurveKey* before = nullptr;
  const CurveKey* after = nullptr;
  for (const CurveKey& k : keys) {
    if (k.time <= t) {
      if (!before || k.time >= before->time) before = &k;
    } else if (k.time > t) {
      if (!after || k.time < after->time) after = &k;
    }
  }
  if (!before && !after) return keys.front().value;  // t is NaN
  if (!after) return before->value;
  if (!before) return after->value;

  if (!std::isfinite(before->outTangent) || !std::isfinite(after->inTangent)) return before->value;
  const float dt = after->time - before->time;
  const float s = (t - before->time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * before->value + h10 * dt * before->outTangent + h01 * after->value + h11 * dt * after->inTangent;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve{{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  return Curve{{{t0, v0, 0, 0}, {t1, v1, 0, 0}}};
}

Curve Curve::Constant(float value) { return Curve{{{0, value, 0, 0}}}; }

}  // namespace hd
