/*
 * Builds and combines column-major matrices for poses, views and projections, and culls spheres
 * against the volume they see. Matrices act on column vectors: in a product the right factor
 * applies first, and the translation lies in m[12] to m[14]. The builders start from the identity
 * a default Mat4 holds and overwrite the elements they need. A Frustum is taken from a finished
 * view-projection and tests spheres in the space that matrix takes its points from.
 */
#include "platform/render/Mat4.h"

#include <cmath>

namespace hd {

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      // Row of a times column of b. The sum goes to a separate result, so `m = m * n` reads no
      // half-written values.
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

Mat4 Mat4::Translation(const Vec3& t) {
  Mat4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

// Needs a unit quaternion, as nothing is normalised here. A quarter turn about Z (z = w = 0.7071)
// gives At(1, 0) = 1 and At(0, 1) = -1, so X turns to Y.
Mat4 Mat4::Rotation(const Quat& q) {
  // The matrix of q * v (Quat.h): the same rotation, as columns.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat4 r;
  r.At(0, 0) = 1 - 2 * (y * y + z * z);
  r.At(0, 1) = 2 * (x * y - w * z);
  r.At(0, 2) = 2 * (x * z + w * y);
  r.At(1, 0) = 2 * (x * y + w * z);
  r.At(1, 1) = 1 - 2 * (x * x + z * z);
  r.At(1, 2) = 2 * (y * z - w * x);
  r.At(2, 0) = 2 * (x * z - w * y);
  r.At(2, 1) = 2 * (y * z + w * x);
  r.At(2, 2) = 1 - 2 * (x * x + y * y);
  return r;
}

Mat4 Mat4::Scale(const Vec3& s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
  Mat4 r = Rotation(q);
  // Scaling the columns of the rotation equals multiplying by Scale on the right: the scale acts
  // along the object's own axes, before it is turned.
  for (int row = 0; row < 3; ++row) {
    r.At(row, 0) *= s.x;
    r.At(row, 1) *= s.y;
    r.At(row, 2) *= s.z;
  }
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::View(const Vec3& position, const Quat& rotation) {
  // The inverse of a rigid pose: the transposed rotation, then the moved-back origin.
  Mat4 r = Rotation(rotation);
  Mat4 v;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) v.At(row, col) = r.At(col, row);
  // The position in view axes, negated below so that the camera itself lands on the origin. An
  // unturned camera at (0, 0, -10) gets m[14] = 10: the world origin lies 10 ahead.
  const Vec3 t = v.TransformVector(position);
  v.m[12] = -t.x;
  v.m[13] = -t.y;
  v.m[14] = -t.z;
  return v;
}

// The near distance must be above 0 and differ from the far one. An aspect of 0 or less counts as
// 1, which avoids a division by zero.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
  const float t = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  Mat4 r;
  r.m[0] = t / (aspect > 0 ? aspect : 1.0f);
  r.m[5] = t;
  // z_view runs forward (+Z): w takes +z and depth maps near..far to -1..1.
  r.m[10] = (f + n) / (f - n);
  r.m[11] = 1;
  // With near 1 and far 3, m[10] is 2 and m[14] is -3: z = 1 gives (2 - 3) / 1 = -1, z = 3 gives
  // (6 - 3) / 3 = 1.
  r.m[14] = -2 * f * n / (f - n);
  // Clears the identity's 1, so that w is the view depth alone.
  r.m[15] = 0;
  return r;
}

// Maps each range to -1..1: left 0 and right 800 give m[0] = 0.0025 and m[12] = -1, so x = 800
// lands on 1. Swapping bottom and top flips Y; equal bounds would divide by zero.
Mat4 Mat4::Orthographic(float l, float rt, float b, float t, float n, float f) {
  Mat4 r;
  r.m[0] = 2 / (rt - l);
  r.m[5] = 2 / (t - b);
  r.m[10] = 2 / (f - n);
  r.m[12] = -(rt + l) / (rt - l);
  r.m[13] = -(t + b) / (t - b);
  r.m[14] = -(f + n) / (f - n);
  return r;
}

// Ignores the bottom row, so it is complete for affine matrices only; Project handles the rest.
Vec3 Mat4::TransformPoint(const Vec3& p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves the translation out, as directions have no place.
Vec3 Mat4::TransformVector(const Vec3& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vec3 Mat4::Project(const Vec3& p) const {
  const Vec3 q = TransformPoint(p);
  const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // Under a perspective view-projection, points behind the camera have a negative w and come out
  // mirrored, so callers must tell them apart themselves.
  return w != 0 ? q / w : q;
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion; fine for the few inverses a frame needs.
  const float* a = m;
  // Filled with the cofactors already transposed; only the division by the determinant remains.
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expansion along a row, reusing the cofactors above.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  if (det == 0 || !std::isfinite(det)) return {};
  Mat4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

// A point is inside when -w <= x, y, z <= w. For the left plane that is x + w >= 0, so row 3 plus
// row 0 gives its coefficients; the right plane is row 3 minus row 0.
Frustum Frustum::FromViewProjection(const Mat4& vp) {
  // Each clip plane is the last row plus or minus one of the others.
  auto row = [&](int r, float out[4]) {
    for (int c = 0; c < 4; ++c) out[c] = vp.At(r, c);
  };
  float r0[4], r1[4], r2[4], r3[4];
  row(0, r0);
  row(1, r1);
  row(2, r2);
  row(3, r3);
  Frustum f;
  const float sign[6] = {1, -1, 1, -1, 1, -1};
  const float* other[6] = {r0, r0, r1, r1, r2, r2};
  for (int i = 0; i < 6; ++i) {
    float p[4];
    for (int c = 0; c < 4; ++c) p[c] = r3[c] + sign[i] * other[i][c];
    // Unit normals make Distance a true length that can be compared with a radius; d has to be
    // scaled along. A plane without a direction becomes all zero and rejects no sphere.
    const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const float s = len > 0 ? 1.0f / len : 0.0f;
    f.planes[i].normal = {p[0] * s, p[1] * s, p[2] * s};
    f.planes[i].d = p[3] * s;
  }
  return f;
}

// Errs towards keeping: a sphere beyond a corner of the volume may pass all six tests though
// nothing of it is seen.
bool Frustum::IntersectsSphere(const Vec3& center, float radius) const {
  for (const Plane& p : planes)
    if (p.Distance(center) < -radius) return false;
  return true;
}

}  // namespace hd
