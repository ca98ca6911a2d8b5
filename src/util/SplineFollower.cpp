#include "util/SplineFollower.h"

#include "core/BezierSpline.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(SplineFollower, Behaviour) {
  type.Field("spline", &SplineFollower::spline)
      .Field("duration", &SplineFollower::duration)
      .Field("lookForward", &SplineFollower::lookForward)
      .Method("MovePath", &SplineFollower::MovePath);
}

void SplineFollower::MovePath() {
  StopSequence(movingEnumerator);
  movingEnumerator = StartSequence(C_Moving());
}

TimedSequence SplineFollower::C_Moving() {
  const double start = world().time();
  for (;;) {
    const float elapsed = static_cast<float>(world().time() - start);
    // A duration of 0 or less is a run of no time: it ends on the path's end at once.
    if (!(elapsed < duration)) break;
    Place(elapsed / duration);
    co_await NextFrame();
  }
  Place(1);
}

void SplineFollower::Place(float t) {
  const BezierSpline* path = spline.Get();
  // A spline that is gone, or has no control point, is no place to go: the
  // object stays where it is rather than jumping to the spline's origin.
  if (!path || path->points.empty()) return;
  const Vec3 point = path->GetPoint(t);
  object()->SetLocalPosition(point);
  if (lookForward) object()->LookAt(point + path->GetDirection(t), Vec3::Up());
}

}  // namespace hd
