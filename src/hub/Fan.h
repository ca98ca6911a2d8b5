#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec3.h"

namespace hd {

class SceneObject;

// A fan figure at the museum. Switched on when its bone is placed: it turns
// to the statue, pops up to its size and, a moment later, pays one gold coin
// that flies to the machine. It pays once each time it is switched on.
class Fan : public Behaviour {
 public:
  Ref<SceneObject> statueTransform;  // what the fan faces
  Ref<SceneObject> player;           // where its coin flies; empty: the collectables' machine

  static constexpr float kGrowDuration = 1;  // seconds of the pop-up
  static constexpr float kPayDelayMin = 1;   // seconds from switching on to the coin
  static constexpr float kPayDelayMax = 1.5f;

  void OnEnable() override;

 private:
  TimedSequence GenerateGold();

  // The size the fan pops up to. Taken the first time it is switched on: a
  // fan switched off and on again in the middle of its pop-up still grows
  // to its full size, not to the size it had reached.
  Vec3 restScale_;
  bool restScaleTaken_ = false;
};

}  // namespace hd
