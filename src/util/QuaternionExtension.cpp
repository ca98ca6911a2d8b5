/*
 * Blends quaternions as plain four-part vectors; Slerp weights the ends by sines and falls back to
 * Lerp where that sine nearly vanishes.
 */
#include "util/QuaternionExtension.h"

#include <cmath>

namespace hd {
namespace {

Quat Negated(const Quat& q) { return {-q.x, -q.y, -q.z, -q.w}; }

// Below this sin(a) the division loses every digit.
constexpr float kMinSine = 1e-5f;

}  // namespace

Quat QuaternionExtension::ScalarMultiply(const Quat& input, float scalar) {
  return {input.x * scalar, input.y * scalar, input.z * scalar, input.w * scalar};
}

Quat QuaternionExtension::Add(const Quat& p, const Quat& q) { return {p.x + q.x, p.y + q.y, p.z + q.z, p.w + q.w}; }

Quat QuaternionExtension::Lerp(const Quat& p, const Quat& q, float t, bool shortWay) {
  // Negating p makes the dot positive, so this recurses once at most.
  if (shortWay && Quat::Dot(p, q) < 0.0f) return Lerp(Negated(p), q, t, true);
  return Add(ScalarMultiply(q, t), ScalarMultiply(p, 1.0f - t));
}

Quat QuaternionExtension::Slerp(const Quat& p, const Quat& q, float t, bool shortWay) {
  Quat from = p;
  Quat to = q;
  float dot = Quat::Dot(from, to);
  if (shortWay && dot < 0.0f) {
    from = Negated(from);
    dot = -dot;
  }
  // Rounding can take the dot of unit quaternions just past 1, where acos is NaN.
  const float a = std::acos(dot > 1.0f ? 1.0f : (dot < -1.0f ? -1.0f : dot));
  const float sine = std::sin(a);
  // The sine is near 0 both when the ends agree and when they are opposite. In the opposite case a
  // plain blend would pass through zero halfway, so the end is negated first.
  if (std::fabs(sine) < kMinSine) {
    if (dot < 0.0f) to = Negated(to);
    return Lerp(from, to, t, false);
  }
  // For ends at a dot of 0, a is 90 degrees, and t = 0.5 weights both by about 0.707.
  return ScalarMultiply(Add(ScalarMultiply(from, std::sin((1.0f - t) * a)), ScalarMultiply(to, std::sin(t * a))),
                        1.0f / sine);
}

}  // namespace hd
