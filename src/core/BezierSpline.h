#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Vec3.h"

namespace hd {

// A chain of cubic Bézier curves that share their end points: control points
// p0 … p3n in the object's own space, curve i running over p3i … p3i+3.
// Spline movers ask it for world points and directions along t in 0..1.
class BezierSpline : public Component {
 public:
  std::vector<Vec3> points;  // scene data, local to the object

  // Curves in the chain; control points past the last whole curve are unused.
  int CurveCount() const;

  // The world position at t, t clamped to 0..1. Without a whole curve: the
  // first control point, or the object's position when there are none.
  Vec3 GetPoint(float t) const;
  // The first derivative at t in world space (not normalised); zero without a curve.
  Vec3 GetVelocity(float t) const;
  // The unit direction of travel at t in world space; zero where the curve
  // has no direction (a control point doubled at an end, or no curve).
  Vec3 GetDirection(float t) const;

  // Says once, with the object's name, when the points do not make a chain.
  void Awake() override;

 private:
  // Curve index and the parameter within it for t.
  int Locate(float t, float& u) const;
};

}  // namespace hd
