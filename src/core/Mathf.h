#pragma once
#include <cmath>
#include <limits>

namespace hd {

// Float helpers shared by the runtime and the game. Angles are in degrees.
namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-5f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// Float only on purpose: an int overload would make Clamp(x, 0, 1) ambiguous.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }

// 1 for zero and above, -1 below.
constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Where v lies between a and b, clamped to 0..1; 0 when a == b (no range to place v in).
constexpr float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

// Steps cur toward target by at most maxDelta, never past it.
constexpr float MoveTowards(float cur, float target, float maxDelta) {
  if (Abs(target - cur) <= maxDelta) return target;
  return cur + Sign(target - cur) * maxDelta;
}

// Equal within Epsilon, or within Epsilon relative to the larger size for big values.
constexpr bool Approximately(float a, float b) {
  return Abs(b - a) <= Max(Epsilon, Epsilon * Max(Abs(a), Abs(b)));
}

// t wrapped into [0, len). A len of zero or less gives 0.
inline float Repeat(float t, float len) {
  if (!(len > 0.0f)) return 0.0f;
  float r = t - std::floor(t / len) * len;
  // Rounding can land a tiny negative t exactly on len.
  if (r >= len || r < 0.0f) r = 0.0f;
  return r;
}

// t bounced back and forth between 0 and len.
inline float PingPong(float t, float len) {
  const float r = Repeat(t, len * 2.0f);
  return len - Abs(r - len);
}

// Shortest signed turn from angle a to angle b, in (-180, 180].
inline float DeltaAngle(float a, float b) {
  float d = Repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// Lerp between two angles the short way round (t clamped).
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Interpolates from a to b with an ease-in-out curve (3t^2 - 2t^3), t clamped.
constexpr float SmoothStep(float a, float b, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return a + (b - a) * t;
}

// Critically damped spring toward target, reaching it in about smoothTime
// seconds. vel is the caller's state between frames. Never overshoots target.
inline float SmoothDamp(float cur, float target, float& vel, float smoothTime, float dt,
                        float maxSpeed = Infinity) {
  if (!(dt > 0.0f)) return cur;
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Cheap, accurate stand-in for exp(-x) over the range springs use.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(cur - target, -maxChange, maxChange);
  const float goal = cur - change;
  const float temp = (vel + omega * change) * dt;
  vel = (vel - omega * temp) * decay;
  float out = goal + (change + temp) * decay;
  if ((target - cur > 0.0f) == (out > target)) {
    out = target;
    vel = 0.0f;
  }
  return out;
}

}  // namespace Mathf
}  // namespace hd
