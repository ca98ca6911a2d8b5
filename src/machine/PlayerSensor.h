#pragma once
#include <cstdint>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"

namespace hd {

class AnimationController;
class PickableSkill;
class SceneObject;
class UiPanel;

// The machine's dig loop. Every frame a short ray ahead finds the target (a
// tile or another destructible), outlines it and runs the dig animation;
// each strike of that animation calls HitTile. Without energy it stands
// down, unless the high-speed dig runs. Its trigger volume collects pick-ups.
class PlayerSensor : public Behaviour {
 public:
  static constexpr float kReach = 2;          // how far ahead the ray finds a target
  static constexpr float kStrikeCost = 10;    // energy per strike
  static constexpr float kPulseDelay = 0.5f;  // from a skill pick-up to its button's pulse

  uint32_t ignoreMask = 0;            // layers the ray passes through
  Ref<SceneObject> tileRaycaster;     // the ray's origin and, by its forward axis, direction
  Ref<UiPanel> skillInventoryUI;
  Ref<SceneObject> lastTriggredTile;  // the target; kept while standing down

  // One strike, against the remembered target. It does not look at the
  // energy: the guard works by stopping the animation.
  void HitTile();
  // Every frame: the energy guard, then the ray.
  void InteractCurrentTile();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  // The level has ended: the machine stands down for good, and a strike
  // already swinging lands on nothing. The finished level keeps running
  // through the level-end wait and the load, and a strike then would save
  // into the level that follows.
  void OnLevelEnd(bool won);
  void Subscribe();
  void Unsubscribe();
  bool HighDigRunning() const;
  void StandDown();
  void SetTarget(SceneObject* hit);
  void ForgetTarget();
  void SetDigging(bool digging);
  AnimationController* Animator();
  TimedSequence C_PickedToInventory(Ref<PickableSkill> pickable);

  Ref<AnimationController> animator_;
  bool started_ = false;
  bool levelEnded_ = false;
};

}  // namespace hd
