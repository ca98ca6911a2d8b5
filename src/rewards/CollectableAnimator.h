#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec3.h"
#include "shell/SFXClip.h"

namespace hd {

class CollectablesManager;
class SceneObject;

// Flies one collectable piece in an arc to its target, shaped by its
// manager's curves, and switches it off (free in the pool again) on landing.
class CollectableAnimator : public Behaviour {
 public:
  SFXClip collectSFX;  // played when the piece lands
  Vec3 startPos;       // where the piece was placed
  Ref<SceneObject> targetPos;
  Ref<CollectablesManager> manager;

  // Starts the flight.
  void Move();
  TimedSequence C_GO();
  bool IsFlying() const { return flying_; }

  void OnDisable() override;

 private:
  void Land();
  bool flying_ = false;
};

}  // namespace hd
