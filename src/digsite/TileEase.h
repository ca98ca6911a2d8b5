#pragma once
#include "core/Component.h"
#include "core/TimedSequence.h"
#include "core/Vec3.h"
#include "util/EasingType.h"

namespace hd {

// Makes a tile sink on a hit and ease back up. It moves its own object: the
// tile's, or a visible part of the tile so that the collider stays put.
class TileEase : public Behaviour {
 public:
  float duration = 0;  // seconds back to the rest height
  EasingType motionType;
  Vec3 oldPosition;  // the rest local position, captured when the scene starts

  // Starts one sink-and-return; running ones are not stopped, so quick hits overlap.
  void Hit();

  void Start() override;

 private:
  void CaptureRest();
  TimedSequence C_Ease();

  bool captured_ = false;
};

}  // namespace hd
