#pragma once
#include <vector>

#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "util/EasingType.h"

namespace hd {

class SceneObject;
class World;

// The crumble of broken tiles and gates: from the frame it starts until
// `duration` seconds of game clock have passed, every rock's local scale is
// 1 - e on all three axes, e being the easing at the normalised time; then
// every rock is switched off. Each call owns its own list, so several may
// run at once. The owner starts it (its C_ExplodeRocks), so switching the
// owner off ends it.
TimedSequence C_ShrinkRocks(World& world, std::vector<Ref<SceneObject>> rocks, float duration, EasingType motionType);

}  // namespace hd
