#include "platform/tween/Eases.h"

#include <cmath>

#include "core/Mathf.h"

namespace hd {
namespace {

// Decelerates to a stop: the slope falls linearly from 2 to 0.
float OutQuad(float t) { return t * (2.0f - t); }

// Overshoots and rings down onto 1: a sine of period 0.3 under a decay of
// 2^(-10t), shifted a quarter period so it starts at 0.
float OutElastic(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  constexpr float period = 0.3f;
  constexpr float shift = period / 4.0f;
  return std::exp2(-10.0f * t) * std::sin((t - shift) * (2.0f * Mathf::PI) / period) + 1.0f;
}

// Three whole swings under an amplitude that falls as (1 - t)^2: the first
// peak comes at t = 1/12, so a half-second pulse shows within a few frames,
// and the value is back on 0 at the end.
float Punch(float t) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  constexpr float swings = 3.0f;
  const float fade = 1.0f - t;
  return std::sin(t * swings * 2.0f * Mathf::PI) * fade * fade;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return OutQuad(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::Punch: return Punch(t);
  }
  return t;
}

}  // namespace hd
