#pragma once
#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class BezierSpline;

// Walks its object along a spline without end: once (then it stays at the
// end), in a loop, or back and forth, one pass taking `duration` seconds,
// stepping every frame or every physics step. SetMove pauses and resumes it.
class SplineWalker : public Behaviour {
 public:
  enum class SplineWalkerMode { Once = 0, Loop = 1, PingPong = 2 };
  enum class UpdateMode { PhysicsStep = 0, Frame = 1 };

  Ref<BezierSpline> spline;
  float duration = 0;  // seconds a pass; 0 or less: the walker stays where it is
  bool lookForward = false;
  UpdateMode updateMode = UpdateMode::PhysicsStep;
  SplineWalkerMode mode = SplineWalkerMode::Once;
  bool moveOnStart = false;
  bool finished = false;   // a Once walk has reached the end
  float progress = 0;      // 0..1 along the path
  bool goingForward = true;
  bool canMove = false;

  void SetMove(bool value) { canMove = value; }

  // One step of dt seconds, as the frame or physics step runs it.
  void Step(float dt);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Fold();
};

}  // namespace hd
