#pragma once
#include "core/Vec3.h"

// Conventions used throughout the game:
// - Left-handed, Y up, +X right, +Z forward.
// - Angles are degrees in every public API unless the name says Rad.
// - A positive turn about Y (yaw) brings +Z toward +X: clockwise seen from
//   above. About X (pitch), positive brings +Z toward -Y (nose down), so
//   Euler(-90, 0, 0) faces Up. About Z (roll), positive brings +X toward +Y.
// - Euler(x, y, z) rolls about Z first, then pitches about X, then yaws about
//   Y, all about fixed axes: q = qY * qX * qZ. EulerAngles() gives each angle
//   in [0, 360); pitch comes back within [0, 90] or [270, 360).
// - q * v rotates v; a * b applies b first, then a.

namespace hd {

struct Quat {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }

  static constexpr float Dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }

  // Applies b first, then a.
  friend constexpr Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }

  // Rotates v (q expected to be unit).
  friend constexpr Vec3 operator*(const Quat& q, const Vec3& v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::Cross(u, t);
  }

  // The same rotation: q and -q are equal here, and rounding is allowed for.
  friend constexpr bool operator==(const Quat& a, const Quat& b) {
    return Mathf::Abs(Dot(a, b)) > 1.0f - 1e-6f;
  }

  // The reverse rotation; identity for a zero quaternion.
  constexpr Quat Inverse() const {
    const float n = x * x + y * y + z * z + w * w;
    if (n == 0.0f) return Identity();
    return {-x / n, -y / n, -z / n, w / n};
  }
  // Unit length; identity when too short to have a direction.
  Quat Normalized() const;

  static Quat Euler(float x, float y, float z);
  static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
  Vec3 EulerAngles() const;

  // Turn of deg degrees about axis (any length); identity for a zero axis.
  static Quat AngleAxis(float deg, const Vec3& axis);
  // deg in [0, 360] and a unit axis; for no turn the axis is Right.
  void ToAngleAxis(float& deg, Vec3& axis) const;

  // Faces +Z along forward with +Y as near up as it can be.
  static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
  // The smallest turn that brings from's direction onto to's.
  static Quat FromToRotation(const Vec3& from, const Vec3& to);

  // Normalised lerp, the short way round. Lerp clamps t to 0..1.
  static Quat Lerp(const Quat& a, const Quat& b, float t);
  static Quat LerpUnclamped(const Quat& a, const Quat& b, float t);
  // Constant-speed interpolation, the short way round. Slerp clamps t to 0..1.
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
  // Turns from toward to by at most maxDeg, never past it.
  static Quat RotateTowards(const Quat& from, const Quat& to, float maxDeg);
  // Degrees between two rotations, 0..180.
  static float Angle(const Quat& a, const Quat& b);

  constexpr Vec3 Forward() const { return *this * Vec3::Forward(); }
  constexpr Vec3 Up() const { return *this * Vec3::Up(); }
  constexpr Vec3 Right() const { return *this * Vec3::Right(); }
};

}  // namespace hd
