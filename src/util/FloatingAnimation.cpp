/*
 * Records the two ends of a floating motion when switched on, then hands the object to the world's
 * motion registry, which does the moving.
 */
#include "util/FloatingAnimation.h"

#include "core/SceneObject.h"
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
  // Taken before the possible jump to targetPos below, or both ends would be the same point.
  startPos = object()->localPosition();
  if (randomStartPos) {
    const int side = w.random().Range(0, 1);
    isAtStart = side == 0;
    if (side == 1) object()->SetLocalPosition(targetPos);
  }
  // Joining comes last because it takes the first step at once, from the position and direction
  // set above.
  MotionRegistry::Of(w).Join(*this, w.time(), w.frameCount());
}

void FloatingAnimation::OnDisable() {
  if (registry_) registry_->Leave(*this);
}

}  // namespace hd
