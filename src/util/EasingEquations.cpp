/*
 * Maps a progress t, meant to run from 0 to 1, to an eased value. Evaluate picks the curve by
 * motion type and hands it the one parameter it needs; nothing here clamps t or keeps state
 * between calls.
 */
#include "util/EasingEquations.h"

#include <cmath>

#include "core/Mathf.h"

namespace hd {
namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;

float EaseIn(float t, int32_t power) { return std::pow(t, static_cast<float>(power)); }

float EaseOut(float t, int32_t power) {
  // The absolute value keeps odd powers from overshooting past 1.
  return 1.0f - std::fabs(std::pow(t - 1.0f, static_cast<float>(power)));
}

// Two half-size curves that meet at 0.5. With power 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float EaseInOut(float t, int32_t power) {
  const float n = static_cast<float>(power);
  if (t < 0.5f) return std::pow(2.0f * t, n) * 0.5f;
  return (1.0f - std::fabs(std::pow(2.0f * t - 2.0f, n))) * 0.5f + 0.5f;
}

// The period 1 - m divides the phase. From m = 1 on there is no period to
// swing with; such an ease runs straight (returns t) rather than yield NaN.
bool ElasticPeriod(float m, float& period, float& shift) {
  period = 1.0f - m;
  // Negated rather than written as period <= 0, so that a NaN period is refused too.
  if (!(period > 0.0f)) return false;
  // A quarter period puts the sine at -1 where the swing is widest, which makes the ease-in land
  // on 1, the ease-out start from 0 and the two halves of the in-out form meet at 0.5.
  shift = period / 4.0f;
  return true;
}

float EaseInElastic(float t, float m) {
  float p, s;
  // The ends are returned exactly: at t = 0 the formula can leave a residue of up to 2^-10, about
  // 0.001.
  if (t == 0.0f || t == 1.0f || !ElasticPeriod(m, p, s)) return t;
  return -(std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - s) * kTwoPi / p));
}

float EaseOutElastic(float t, float m) {
  float p, s;
  if (t == 0.0f || t == 1.0f || !ElasticPeriod(m, p, s)) return t;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float EaseInOutElastic(float t, float m) {
  float p, s;
  if (t == 0.0f || t == 1.0f || !ElasticPeriod(m, p, s)) return t;
  const float u = 2.0f * t - 1.0f;
  if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p);
  return 0.5f * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * kTwoPi / p) + 1.0f;
}

}  // namespace

float EasingEquations::Bounce(float x) {
  constexpr float k = 7.5625f;
  if (x < 0.36363637f) return k * x * x;
  if (x < 0.72727275f) {
    x -= 0.54545456f;
    return k * x * x + 0.75f;
  }
  if (x < 0.90909094f) {
    x -= 0.8181818f;
    return k * x * x + 0.9375f;
  }
  x -= 0.95454544f;
  return k * x * x + 0.984375f;
}

float EasingEquations::Evaluate(float t, MotionType type, const EasingEquationsParameters& parameters) {
  switch (type) {
    case MotionType::Custom: return parameters.Custom.Curve.Evaluate(t);
    case MotionType::Linear: return t;
    case MotionType::EaseIn: return EaseIn(t, parameters.EaseIn.EasingPower);
    case MotionType::EaseOut: return EaseOut(t, parameters.EaseOut.EasingPower);
    case MotionType::EaseInOut: return EaseInOut(t, parameters.EaseInOut.EasingPower);
    case MotionType::EaseInElastic: return EaseInElastic(t, parameters.EaseInElastic.ElasticityPower);
    case MotionType::EaseOutElastic: return EaseOutElastic(t, parameters.EaseOutElastic.ElasticityPower);
    case MotionType::EaseInOutElastic: return EaseInOutElastic(t, parameters.EaseInOutElastic.ElasticityPower);
    // Ease-in is ease-out mirrored in both time and value.
    case MotionType::EaseInBounce: return 1.0f - Bounce(1.0f - t);
    case MotionType::EaseOutBounce: return Bounce(t);
    case MotionType::EaseInOutBounce:
      if (t < 0.5f) return (1.0f - Bounce(1.0f - 2.0f * t)) * 0.5f;
      return Bounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
  }
  // Reached only when type holds none of the values listed above.
  return 0.0f;
}

}  // namespace hd
