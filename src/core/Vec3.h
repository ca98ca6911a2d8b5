#pragma once
#include <cmath>

#include "core/Mathf.h"

namespace hd {

// A 3D vector. Left-handed, Y up, +X right, +Z forward (see Quat.h).
struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  // 0 is x, 1 is y, anything else z: callers index with loop counters 0..2.
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Exact: use an approximate check where rounding matters.
  friend constexpr bool operator==(const Vec3&, const Vec3&) = default;

  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(SqrLength()); }
  // A vector shorter than Epsilon has no direction and becomes zero.
  Vec3 Normalized() const {
    const float len = Length();
    if (len < Mathf::Epsilon) return {};
    return {x / len, y / len, z / len};
  }
  void Normalize() { *this = Normalized(); }

  static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // With the axes above, Cross(Forward, Right) == Up.
  static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vec3& a, const Vec3& b) {
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}.Length();
  }
  static constexpr Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    const float sqr = v.SqrLength();
    if (sqr <= maxLength * maxLength) return v;
    const float s = maxLength / std::sqrt(sqr);
    return {v.x * s, v.y * s, v.z * s};
  }
  static Vec3 MoveTowards(const Vec3& cur, const Vec3& target, float maxDelta) {
    const Vec3 d{target.x - cur.x, target.y - cur.y, target.z - cur.z};
    const float dist = d.Length();
    if (dist <= maxDelta || dist == 0.0f) return target;
    const float s = maxDelta / dist;
    return {cur.x + d.x * s, cur.y + d.y * s, cur.z + d.z * s};
  }
  // v's part along onNormal (which need not be unit); zero for a zero normal.
  static constexpr Vec3 Project(const Vec3& v, const Vec3& onNormal) {
    const float sqr = Dot(onNormal, onNormal);
    if (sqr < Mathf::Epsilon * Mathf::Epsilon) return {};
    const float s = Dot(v, onNormal) / sqr;
    return {onNormal.x * s, onNormal.y * s, onNormal.z * s};
  }
  static constexpr Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    const Vec3 p = Project(v, planeNormal);
    return {v.x - p.x, v.y - p.y, v.z - p.z};
  }
  // Mirrors dir off a surface with unit normal.
  static constexpr Vec3 Reflect(const Vec3& dir, const Vec3& normal) {
    const float s = -2.0f * Dot(normal, dir);
    return {dir.x + normal.x * s, dir.y + normal.y * s, dir.z + normal.z * s};
  }
  // Unsigned angle in degrees, 0..180; 0 when either is zero. atan2 keeps
  // small angles exact where acos of a dot would round them to 0.
  static float Angle(const Vec3& a, const Vec3& b) {
    const float c = Cross(a, b).Length();
    const float d = Dot(a, b);
    if (c == 0.0f && d == 0.0f) return 0.0f;
    return std::atan2(c, d) * Mathf::Rad2Deg;
  }
  // Angle from `from` to `to`, positive when turning the way a positive
  // rotation about `axis` turns (SignedAngle(Forward, Right, Up) == 90).
  static float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float a = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
  }
  static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 Min(const Vec3& a, const Vec3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vec3 Max(const Vec3& a, const Vec3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }
};

constexpr Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator*(const Vec3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator*(float s, const Vec3& v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator/(const Vec3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }

}  // namespace hd
