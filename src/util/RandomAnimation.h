#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class AnimationController;

// Plays one of its object's animation states, chosen at random, from a
// random point of its clip each time it is switched on, so that copies of
// one animated prop move out of step. With no names (or no controller) it
// leaves the animation as it is.
class RandomAnimation : public Behaviour {
 public:
  Ref<AnimationController> animator;  // the controller on this object, taken when switched on
  std::vector<std::string> animationTriggers;  // state names

  void OnEnable() override;
};

}  // namespace hd
