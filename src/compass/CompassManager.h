#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Quat.h"
#include "core/Ref.h"
#include "compass/Target.h"

namespace hd {

// The arrow that floats with the machine and turns toward where the player
// should go. While the machine is not at the slope guide's height it aims at
// the guide, which it slides along z between the destination and the
// machine; once level with the guide it aims straight at the destination.
class CompassManager : public Behaviour {
 public:
  static inline Ref<CompassManager> instace;

  std::vector<Target> targets;
  Ref<SceneObject> slopSeparatorTransform;
  Ref<SceneObject> playerTransform;
  Ref<SceneObject> targetTransform;  // the destination pointed at now, or none
  Ref<SceneObject> compassObject;    // the visible arrow: the first child
  Quat lookDirection;
  TargetType currentTarget = TargetType::Null;

  // Shows the arrow and points it at the last listed destination of that
  // type; with none listed the old destination (or none) stays.
  void LookAt(TargetType targetType);
  // Hides the arrow and forgets the destination.
  void CheckArrived();
  TargetType GetCurrentTarget() const { return currentTarget; }

  void Awake() override;
  void Update() override;
};

}  // namespace hd
