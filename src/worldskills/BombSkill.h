#pragma once
#include "core/Curve.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec2.h"
#include "skills/Skill.h"

namespace hd {

class Bomb;
class PhysicsBody;
class SceneObject;

// Throws a bomb forward and up from the machine; the skill runs from the
// throw until the bomb explodes. skillDuration is the number of countdown
// flashes, truncated toward zero.
class BombSkill : public Skill {
 public:
  static constexpr float kThrowHeight = 0.7f;  // above the machine's origin

  Ref<SceneObject> bombPrefab;  // carries a Bomb, a PhysicsBody and colliders
  Ref<SceneObject> playerTransform;
  float outDuration = 0;  // seconds of the bomb's scale-in
  Curve scaleCurve;       // its scale over the scale-in, at 0..1
  Vec2 force{2, 4};       // x forward, y up: the throw impulse
  Ref<SceneObject> bombObject;  // the last bomb thrown
  Ref<Bomb> bomb;
  Ref<PhysicsBody> bombRb;

  void Perform() override;

 private:
  TimedSequence C_Scale();
};

}  // namespace hd
