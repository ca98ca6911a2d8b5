/*
 * Evaluates a chain of cubic Bezier curves in which neighbours share an end point, with one t from
 * 0 to 1 covering the whole chain. Locate turns t into a curve index and a local u, and the cubic
 * helpers then work on that curve's four points. Results pass through the owning object's
 * transform, or stay local when there is no object.
 */
#include "core/BezierSpline.h"

#include <cmath>
#include <string>

#include "core/Log.h"
#include "core/SceneObject.h"

namespace hd {

HD_COMPONENT(BezierSpline, Component) { type.Field("points", &BezierSpline::points); }

namespace {

Vec3 CubicPoint(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
  const float v = 1.0f - u;
  return p0 * (v * v * v) + p1 * (3.0f * v * v * u) + p2 * (3.0f * v * u * u) + p3 * (u * u * u);
}

Vec3 CubicDerivative(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
  const float v = 1.0f - u;
  return (p1 - p0) * (3.0f * v * v) + (p2 - p1) * (6.0f * v * u) + (p3 - p2) * (3.0f * u * u);
}

}  // namespace

// Each curve after the first adds three points: 10 points make 3 curves, while 9 make 2 and leave
// two unused.
int BezierSpline::CurveCount() const {
  return points.size() < 4 ? 0 : static_cast<int>((points.size() - 1) / 3);
}

// Needs at least one curve, which callers check first. Curves get equal shares of t whatever their
// length: with 3 curves, t = 0.5 scales to 1.5, so curve 1 at u = 0.5.
int BezierSpline::Locate(float t, float& u) const {
  const int n = CurveCount();
  if (!(t > 0.0f)) t = 0.0f;  // below the start, or NaN
  // The end is the last curve at u = 1; index n would read past the points.
  if (t >= 1.0f) {
    u = 1.0f;
    return n - 1;
  }
  const float scaled = t * static_cast<float>(n);
  const int i = static_cast<int>(std::floor(scaled));
  if (i >= n) {
    // t just below 1 can round up to n on a long chain: that is the end.
    u = 1.0f;
    return n - 1;
  }
  u = scaled - static_cast<float>(i);
  return i;
}

Vec3 BezierSpline::GetPoint(float t) const {
  const SceneObject* o = object();
  Vec3 local;
  if (CurveCount() == 0) {
    if (!points.empty()) local = points.front();
  } else {
    float u = 0;
    const size_t i = static_cast<size_t>(Locate(t, u)) * 3;
    local = CubicPoint(points[i], points[i + 1], points[i + 2], points[i + 3], u);
  }
  return o ? o->TransformPoint(local) : local;
}

// The rate is per unit of u within one curve, not per unit of t.
Vec3 BezierSpline::GetVelocity(float t) const {
  if (CurveCount() == 0) return {};
  float u = 0;
  const size_t i = static_cast<size_t>(Locate(t, u)) * 3;
  const Vec3 d = CubicDerivative(points[i], points[i + 1], points[i + 2], points[i + 3], u);
  // The derivative taken as a point, then measured from the object's origin:
  // the object's rotation and scale apply, its position does not.
  const SceneObject* o = object();
  return o ? o->TransformPoint(d) - o->position() : d;
}

Vec3 BezierSpline::GetDirection(float t) const { return GetVelocity(t).Normalized(); }

void BezierSpline::Awake() {
  const size_t count = points.size();
  const std::string name = object() ? object()->name : std::string("?");
  if (count < 4) {
    Log::Warning("BezierSpline on '" + name + "' has " + std::to_string(count) +
                 " control points; a curve needs 4, so movers stay on its first point");
  } else if ((count - 1) % 3 != 0) {
    Log::Warning("BezierSpline on '" + name + "' has " + std::to_string(count) +
                 " control points; a chain takes 3n + 1 (4, 7, 10, ...), so the last " +
                 std::to_string((count - 1) % 3) + " are unused");
  }
}

}  // namespace hd
