#include "util/SplineWalker.h"

#include <cmath>

#include "core/BezierSpline.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

namespace {
[[maybe_unused]] const bool kModeNames = TypeRegistry::Get().RegisterEnum(
    typeid(SplineWalker::SplineWalkerMode), "SplineWalkerMode", {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}});
[[maybe_unused]] const bool kUpdateModeNames = TypeRegistry::Get().RegisterEnum(
    typeid(SplineWalker::UpdateMode), "UpdateMode", {{"PhysicsStep", 0}, {"Frame", 1}});
}  // namespace

HD_COMPONENT(SplineWalker, Behaviour) {
  type.Field("spline", &SplineWalker::spline)
      .Field("duration", &SplineWalker::duration)
      .Field("lookForward", &SplineWalker::lookForward)
      .Field("updateMode", &SplineWalker::updateMode)
      .Field("mode", &SplineWalker::mode)
      .Field("moveOnStart", &SplineWalker::moveOnStart)
      .Field("progress", &SplineWalker::progress)
      .Field("goingForward", &SplineWalker::goingForward)
      .Method("SetMove", &SplineWalker::SetMove);
}

void SplineWalker::Start() {
  canMove = moveOnStart;
  // dt / duration would be endless or run backward: a pass needs some time.
  if (!(duration > 0))
    Log::Warning("SplineWalker on '" + object()->name + "' has a duration of " + std::to_string(duration) +
                 " s; a pass needs more than 0, so it stays where it is");
}

void SplineWalker::Update() {
  if (updateMode == UpdateMode::Frame) Step(world().deltaTime());
}

void SplineWalker::FixedUpdate() {
  if (updateMode == UpdateMode::PhysicsStep) Step(world().fixedDeltaTime());
}

void SplineWalker::Step(float dt) {
  if (!canMove || (mode == SplineWalkerMode::Once && finished) || !(duration > 0)) return;
  const float delta = dt / duration;
  if (goingForward) {
    progress += delta;
    if (progress > 1) {
      switch (mode) {
        case SplineWalkerMode::Loop: progress -= 1; break;
        case SplineWalkerMode::PingPong:
          progress = 2 - progress;
          goingForward = false;
          break;
        case SplineWalkerMode::Once:
          progress = 1;
          finished = true;
          break;
      }
    }
  } else {
    progress -= delta;
    if (progress < 0) {
      progress = -progress;
      goingForward = true;
    }
  }
  Fold();

  const BezierSpline* path = spline.Get();
  // A spline that is gone, or has no control point, is no place to go.
  if (!path || path->points.empty()) return;
  const Vec3 point = path->GetPoint(progress);
  object()->SetPosition(point);
  if (lookForward) {
    const Vec3 direction = path->GetDirection(progress);
    object()->LookAt(goingForward ? point + direction : point - direction, Vec3::Up());
  }
}

void SplineWalker::Fold() {
  if (progress >= 0 && progress <= 1) return;
  // Only a step longer than a whole pass (a duration below the step time)
  // gets here: whole passes are dropped, so the walker stays on its path
  // instead of drifting past an end for good.
  if (mode == SplineWalkerMode::Loop) {
    progress -= std::floor(progress);
    return;
  }
  if (mode == SplineWalkerMode::Once) {
    progress = progress < 0 ? 0 : 1;
    return;
  }
  // Back and forth is a wave of period 2: the place in it, then the leg.
  float phase = goingForward ? progress : 2 - progress;
  phase -= 2 * std::floor(phase / 2);
  goingForward = phase <= 1;
  progress = goingForward ? phase : 2 - phase;
}

}  // namespace hd
