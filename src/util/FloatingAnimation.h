#pragma once
#include <cstdint>

#include "core/Component.h"
#include "core/Vec3.h"

namespace hd {

class MotionRegistry;

// Floats its object back and forth between where it was switched on and a
// second local position, linearly, for as long as it is on. With
// randomStartPos about half of the copies begin at the far end, so a row
// of them does not bob in step. The world's motion registry steps every
// live one once a frame, where the timed sequences run.
class FloatingAnimation : public Behaviour {
 public:
  Vec3 targetPos;                  // local position
  float durationToTargetPos = 0;   // seconds for one way
  bool randomStartPos = false;
  bool isAtStart = true;           // heading to targetPos next
  Vec3 startPos;                   // the local position when switched on

  ~FloatingAnimation() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class MotionRegistry;
  MotionRegistry* registry_ = nullptr;  // while joined
  int32_t motionSlot_ = -1;
};

}  // namespace hd
