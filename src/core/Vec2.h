/*
 * Float vector arithmetic on two components, usable in constant expressions where no square root
 * or atan2 is involved. The static helpers return new vectors and leave their arguments alone,
 * while the compound operators, the mutable index and Normalize change the vector in place. Both
 * angle functions rest on the atan2 in SignedAngle; Angle drops the sign.
 */
#pragma once
#include <cmath>

#include "core/Mathf.h"

namespace hd {

// A 2D vector: screen positions, sizes, stick input. +X right, +Y up.
struct Vec2 {
  float x = 0;
  float y = 0;

  // 0 is x, anything else y.
  constexpr float& operator[](int i) { return i == 0 ? x : y; }
  constexpr float operator[](int i) const { return i == 0 ? x : y; }

  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
  // Exact: use Approximately-style checks where rounding matters.
  friend constexpr bool operator==(const Vec2&, const Vec2&) = default;

  // Needs no square root, so it suits comparison with a squared limit, as in ClampMagnitude.
  constexpr float SqrLength() const { return x * x + y * y; }
  float Length() const { return std::sqrt(SqrLength()); }
  // A vector shorter than Epsilon has no direction and becomes zero.
  Vec2 Normalized() const {
    // {3, 4} has length 5 and gives {0.6, 0.8}.
    const float len = Length();
    if (len < Mathf::Epsilon) return {};
    return {x / len, y / len};
  }
  void Normalize() { *this = Normalized(); }

  static constexpr float Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vec2& a, const Vec2& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
  }
  // t outside 0..1 extrapolates: from {0, 0} to {10, 0}, t = 1.5 gives {15, 0}, where Lerp would
  // stop at {10, 0}.
  static constexpr Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vec2 Lerp(const Vec2& a, const Vec2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Shortens v along its own direction: {6, 8} with a limit of 5 has sqr 100 > 25, so s is 0.5 and
  // the result {3, 4}. maxLength must not be negative, since the test squares it.
  static Vec2 ClampMagnitude(const Vec2& v, float maxLength) {
    const float sqr = v.SqrLength();
    if (sqr <= maxLength * maxLength) return v;
    const float s = maxLength / std::sqrt(sqr);
    return {v.x * s, v.y * s};
  }
  static Vec2 MoveTowards(const Vec2& cur, const Vec2& target, float maxDelta) {
    const float dx = target.x - cur.x, dy = target.y - cur.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    // Returning target itself avoids overshoot and rounding, so a caller can test for arrival with
    // ==. The zero test matters for a negative maxDelta, where the division below would be 0/0.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return {cur.x + dx / dist * maxDelta, cur.y + dy / dist * maxDelta};
  }
  // Unsigned angle in degrees, 0..180; 0 when either is zero.
  static float Angle(const Vec2& a, const Vec2& b) {
    return Mathf::Abs(SignedAngle(a, b));
  }
  // Counter-clockwise positive (Right to Up is +90), -180..180.
  static float SignedAngle(const Vec2& a, const Vec2& b) {
    const float cross = a.x * b.y - a.y * b.x;
    const float dot = Dot(a, b);
    // Both are 0 when either vector is zero. Unit length is not needed, as atan2 depends on the
    // ratio and the signs.
    if (cross == 0.0f && dot == 0.0f) return 0.0f;
    return std::atan2(cross, dot) * Mathf::Rad2Deg;
  }
  static constexpr Vec2 Scale(const Vec2& a, const Vec2& b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vec2 Min(const Vec2& a, const Vec2& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vec2 Max(const Vec2& a, const Vec2& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }

  static constexpr Vec2 Zero() { return {0, 0}; }
  static constexpr Vec2 One() { return {1, 1}; }
  static constexpr Vec2 Up() { return {0, 1}; }
  static constexpr Vec2 Down() { return {0, -1}; }
  static constexpr Vec2 Right() { return {1, 0}; }
  static constexpr Vec2 Left() { return {-1, 0}; }
};

constexpr Vec2 operator+(const Vec2& a, const Vec2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(const Vec2& a, const Vec2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(const Vec2& v, float s) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator*(float s, const Vec2& v) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator/(const Vec2& v, float s) { return {v.x / s, v.y / s}; }

}  // namespace hd
