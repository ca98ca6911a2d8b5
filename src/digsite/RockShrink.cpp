/*
 * Shrinks a list of rocks frame by frame along an easing curve, then switches them off.
 */
#include "digsite/RockShrink.h"

#include "core/SceneObject.h"
#include "core/World.h"
#include "util/EasingEquations.h"

namespace hd {

TimedSequence C_ShrinkRocks(World& world, std::vector<Ref<SceneObject>> rocks, float duration, EasingType motionType) {
  const double start = world.time();
  // A duration of 0 or less skips the loop, so nothing divides by it and the rocks go off at once.
  while (world.time() < start + duration) {
    const float t = static_cast<float>((world.time() - start) / duration);
    const float e = EasingEquations::Evaluate(t, motionType.MotionType, motionType.easingEquationsParameters);
    const Vec3 scale = Vec3::One() * (1 - e);
    for (const Ref<SceneObject>& rock : rocks)
      if (SceneObject* r = rock.Get()) r->SetLocalScale(scale);
    co_await NextFrame();
  }
  for (const Ref<SceneObject>& rock : rocks)
    if (SceneObject* r = rock.Get()) r->SetActive(false);
}

}  // namespace hd
