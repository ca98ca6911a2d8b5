#pragma once
#include "core/Quat.h"
#include "core/Vec3.h"

namespace hd {

// A 4x4 matrix, column-major as GL reads it: m[col * 4 + row].
// Views are left-handed (the camera looks along +Z, Y up); projections map
// into GL clip space (z from -1 at near to +1 at far).
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 Identity() { return {}; }
  static Mat4 Translation(const Vec3& t);
  static Mat4 Rotation(const Quat& q);
  static Mat4 Scale(const Vec3& s);
  // Translation * Rotation * Scale, the way an object's local pose composes.
  static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
  // The view of a camera at `position` turned by `rotation`: the inverse of its pose.
  static Mat4 View(const Vec3& position, const Quat& rotation);
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  // Left, right, bottom, top in view units; near and far along +Z.
  static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 TransformVector(const Vec3& v) const;
  // Full transform with the divide by w (projections).
  Vec3 Project(const Vec3& p) const;
  // General inverse; the identity for a singular matrix.
  Mat4 Inverse() const;

  friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

// A plane n.x + d = 0 with n pointing into the kept half.
struct Plane {
  Vec3 normal;
  float d = 0;
  float Distance(const Vec3& p) const { return Vec3::Dot(normal, p) + d; }
};

// The six planes of a view-projection's clip volume, for culling.
struct Frustum {
  Plane planes[6];
  static Frustum FromViewProjection(const Mat4& viewProjection);
  // False only when the sphere lies wholly outside one plane.
  bool IntersectsSphere(const Vec3& center, float radius) const;
};

}  // namespace hd
