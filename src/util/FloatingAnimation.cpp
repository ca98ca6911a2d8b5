#include "util/FloatingAnimation.h"

#include "core/TypeRegistry.h"
#include "core/World.h"
#include "util/MotionRegistry.h"

namespace hd {

HD_COMPONENT(FloatingAnimation, Behaviour) {
  type.Field("targetPos", &FloatingAnimation::targetPos)
      .Field("durationToTargetPos", &FloatingAnimation::durationToTargetPos)
      .Field("randomStartPos", &FloatingAnimation::randomStartPos)
      .Field("isAtStart", &FloatingAnimation::isAtStart);
}

FloatingAnimation::~FloatingAnimation() {
  if (registry_) registry_->Leave(*this);
}

void FloatingAnimation::OnEnable() {
  World& w = world();
  startPos = object()->localPosition();
  if (randomStartPos) {
    const int side = w.random().Range(0, 1);
    isAtStart = side == 0;
    if (side == 1) object()->SetLocalPosition(targetPos);
  }
  // The first pass begins at once, its first step in this frame.
  midPass_ = false;
  Advance(w.time());
  joinedFrame_ = w.frameCount();
  MotionRegistry::Of(w).Join(*this);
}

void FloatingAnimation::OnDisable() {
  if (registry_) registry_->Leave(*this);
}

}  // namespace hd
