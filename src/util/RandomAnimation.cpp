/*
 * On each switch-on, looks up the controller and plays a randomly picked state from a random
 * offset.
 */
#include "util/RandomAnimation.h"

#include "core/AnimationController.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(RandomAnimation, Behaviour) { type.Field("animationTriggers", &RandomAnimation::animationTriggers); }

void RandomAnimation::OnEnable() {
  animator = GetComponent<AnimationController>();
  AnimationController* controller = animator.Get();
  if (!controller || animationTriggers.empty()) return;
  Random& random = world().random();
  // The integer Range can return its upper bound, so three names need draws from 0 to 2.
  const int last = static_cast<int>(animationTriggers.size()) - 1;
  const std::string& state = animationTriggers[static_cast<size_t>(random.Range(0, last))];
  controller->Play(state, 0, random.Range(0.0f, 1.0f));
}

}  // namespace hd
