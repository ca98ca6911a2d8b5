#pragma once
#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class SceneObject;

// Keeps its object's forward axis pointed at the target, world up as up,
// every physics step. Without a target it stays as it is.
class LookAtTarget : public Behaviour {
 public:
  Ref<SceneObject> target;

  void FixedUpdate() override;
};

}  // namespace hd
