#pragma once
#include <cstdint>

#include "core/Component.h"
#include "core/Mathf.h"
#include "core/SceneObject.h"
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

  // One step at game time `now`: each pass takes its whole duration from
  // the frame it began in, and the next begins in the frame the last ends.
  void Advance(double now) {
    if (midPass_)
      tookAFrame_ = true;
    else
      BeginPass(now);
    SceneObject& o = *object();
    for (;;) {
      if (now < passStart_ + durationToTargetPos) {
        const float t = Mathf::Clamp01(static_cast<float>((now - passStart_) / durationToTargetPos));
        // from + (to - from) * t, the three lanes at once.
        const F4 p = from_ + way_ * t;
        o.SetLocalPosition({p[0], p[1], p[2]});
        midPass_ = true;
        return;
      }
      o.SetLocalPosition(to_);
      isAtStart = !isAtStart;
      // A pass of no time (a duration of 0 or less) would be followed at once
      // by the next, without end: such a float flips once a frame instead.
      if (!tookAFrame_) {
        midPass_ = false;
        return;
      }
      BeginPass(now);
    }
  }

 private:
  friend class MotionRegistry;
  using F4 = float __attribute__((vector_size(16)));
  void BeginPass(double now) {
    const Vec3 from = object()->localPosition();
    to_ = isAtStart ? targetPos : startPos;
    from_ = F4{from.x, from.y, from.z, 0};
    way_ = F4{to_.x, to_.y, to_.z, 0} - from_;
    passStart_ = now;
    tookAFrame_ = false;
  }

  F4 from_{}, way_{};  // this pass's start and its way to the end
  Vec3 to_;
  double passStart_ = 0;
  bool midPass_ = false;     // a pass began and has not reached its end
  bool tookAFrame_ = false;  // this pass has seen a frame after its first
  MotionRegistry* registry_ = nullptr;  // while joined
  int32_t motionSlot_ = -1;
  uint64_t joinedFrame_ = 0;  // no step in the frame it went live
};

}  // namespace hd
