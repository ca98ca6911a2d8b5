#include "core/Quat.h"

#include <cmath>

namespace hd {
namespace {

Quat Scaled(const Quat& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quat Sum(const Quat& a, const Quat& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// Angle in radians as degrees in [0, 360).
float Wrap360(float rad) { return Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f); }

// The rotation whose matrix has columns right, up, forward (an orthonormal, left-handed basis).
Quat FromBasis(const Vec3& r, const Vec3& u, const Vec3& f) {
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  // Divide by the largest of w, x, y, z so no branch loses precision.
  if (trace > 0.0f) {
    const float s = 2.0f * std::sqrt(trace + 1.0f);
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Quat Quat::Normalized() const {
  const float n = std::sqrt(Dot(*this, *this));
  if (n < Mathf::Epsilon) return Identity();
  return Scaled(*this, 1.0f / n);
}

Quat Quat::AngleAxis(float deg, const Vec3& axis) {
  const Vec3 a = axis.Normalized();
  if (a == Vec3::Zero()) return Identity();
  const float half = deg * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

void Quat::ToAngleAxis(float& deg, Vec3& axis) const {
  const Quat q = Normalized();
  const float len = Vec3{q.x, q.y, q.z}.Length();
  if (len < 1e-7f) {
    deg = 0.0f;
    axis = Vec3::Right();
    return;
  }
  deg = 2.0f * std::atan2(len, q.w) * Mathf::Rad2Deg;
  axis = Vec3{q.x / len, q.y / len, q.z / len};
}

Quat Quat::Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3::Up()) * AngleAxis(x, Vec3::Right()) * AngleAxis(z, Vec3::Forward());
}

Vec3 Quat::EulerAngles() const {
  const Quat q = Normalized();
  // The needed entries of the rotation matrix R = Ry * Rx * Rz.
  const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  const float m01 = 2.0f * (q.x * q.y - q.w * q.z);
  const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
  const float m21 = 2.0f * (q.y * q.z + q.w * q.x);
  const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  // m12 = -sin(pitch); (m02, m22) = cos(pitch) * (sin(yaw), cos(yaw)).
  const float cosPitch = std::hypot(m02, m22);
  const float pitch = std::atan2(-m12, cosPitch);
  float yaw;
  if (cosPitch < 1e-6f) {
    // Facing straight up or down: yaw and roll turn about the same axis, so
    // put the whole turn in yaw and leave roll 0.
    yaw = std::atan2(-m20, m00);
  } else {
    yaw = std::atan2(m02, m22);
  }
  // Roll from Ry(yaw)^T * R, whose first row is (cos roll, -sin roll, 0). Taking
  // it from the yaw just found keeps the three angles consistent near the poles.
  const float cy = std::cos(yaw), sy = std::sin(yaw);
  const float roll = std::atan2(-(cy * m01 - sy * m21), cy * m00 - sy * m20);
  return {Wrap360(pitch), Wrap360(yaw), Wrap360(roll)};
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 f = from.Normalized();
  const Vec3 t = to.Normalized();
  if (f == Vec3::Zero() || t == Vec3::Zero()) return Identity();
  const float d = Vec3::Dot(f, t);
  if (d >= 1.0f - 1e-6f) return Identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite: any perpendicular axis does; prefer turning about Up so a
    // level direction turns round level.
    Vec3 axis = Vec3::ProjectOnPlane(Vec3::Up(), f).Normalized();
    if (axis == Vec3::Zero()) axis = Vec3::ProjectOnPlane(Vec3::Right(), f).Normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  const Vec3 c = Vec3::Cross(f, t);
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 f = forward.Normalized();
  if (f == Vec3::Zero()) return Identity();
  Vec3 r = Vec3::Cross(up.Normalized(), f);
  const float rLen = r.Length();
  if (rLen < 1e-6f) {
    // No usable up (zero, or along forward): take the smallest turn that
    // points +Z along forward, so looking straight up is a plain pitch.
    return FromToRotation(Vec3::Forward(), f);
  }
  r /= rLen;
  const Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::LerpUnclamped(const Quat& a, const Quat& b, float t) {
  const float sb = Dot(a, b) < 0.0f ? -t : t;
  return Sum(Scaled(a, 1.0f - t), Scaled(b, sb)).Normalized();
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  float d = Dot(a, b);
  Quat to = b;
  if (d < 0.0f) {
    d = -d;
    to = Scaled(b, -1.0f);
  }
  // Nearly equal: sin(theta) is too small to divide by and a lerp is as good.
  if (d > 0.9995f) return LerpUnclamped(a, to, t);
  const float theta = std::acos(d);
  const float s = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / s;
  const float wb = std::sin(t * theta) / s;
  return Sum(Scaled(a, wa), Scaled(to, wb)).Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

float Quat::Angle(const Quat& a, const Quat& b) {
  // The turn left between them; atan2 stays exact for small angles where acos rounds to 0.
  const Quat rel = a.Inverse() * b;
  const float v = Vec3{rel.x, rel.y, rel.z}.Length();
  return 2.0f * std::atan2(v, Mathf::Abs(rel.w)) * Mathf::Rad2Deg;
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDeg) {
  const float angle = Angle(from, to);
  if (angle == 0.0f || angle <= maxDeg) return to;
  // A negative maxDeg turns away from to, as a negative step does in Mathf::MoveTowards.
  return SlerpUnclamped(from, to, maxDeg / angle);
}

}  // namespace hd
