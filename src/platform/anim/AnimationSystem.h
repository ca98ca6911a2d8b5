#pragma once
#include <vector>

#include "core/AnimationController.h"
#include "core/Ref.h"
#include "core/World.h"

namespace hd {

// Moves every live animation controller on, in the frame's animation step
// (after the timed sequences, before LateUpdate), on the game clock. Clip
// events fire there.
class AnimationSystem final : public WorldSystem {
 public:
  AnimationSystem() { controllers_.reserve(64); }
  void Add(AnimationController& controller);
  void Remove(AnimationController& controller);
  size_t count() const;
  void Animate(World& world, float dt) override;

 private:
  std::vector<Ref<AnimationController>> controllers_;  // emptied slots are swept after a frame
  bool animating_ = false;
};

// Gives the world its animation system, taking in the controllers already on.
// Installing again replaces it.
AnimationSystem* InstallAnimation(World& world);

}  // namespace hd
