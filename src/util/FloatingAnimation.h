#pragma once
#include "core/Component.h"
#include "core/TimedSequence.h"
#include "core/Vec3.h"

namespace hd {

// Floats its object back and forth between where it was switched on and a
// second local position, linearly, for as long as it is on. With
// randomStartPos about half of the copies begin at the far end, so a row
// of them does not bob in step.
class FloatingAnimation : public Behaviour {
 public:
  Vec3 targetPos;                  // local position
  float durationToTargetPos = 0;   // seconds for one way
  bool randomStartPos = false;
  bool isAtStart = true;           // heading to targetPos next
  Vec3 startPos;                   // the local position when switched on

  void OnEnable() override;

 private:
  TimedSequence C_MovingToPosition();
};

}  // namespace hd
