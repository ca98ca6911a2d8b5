#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"

namespace hd {

class BezierSpline;

// Runs its object once along a spline, start to end in `duration` seconds,
// each time scene data calls MovePath (a call during a run starts over).
// The spline's world points become the object's local position, so a
// follower under a moving parent travels with it.
class SplineFollower : public Behaviour {
 public:
  Ref<BezierSpline> spline;
  float duration = 0;  // seconds for the whole path; 0 or less: straight to the end
  bool lookForward = false;
  SequenceHandle movingEnumerator;  // the run in progress, if any

  void MovePath();

 private:
  TimedSequence C_Moving();
  void Place(float t);
};

}  // namespace hd
