#pragma once
#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class SceneObject;

// Copies the target's world position every frame: all of it, only x and z
// (`horizontal`) or only y (`vertical`); with neither flag it stays put.
// Once the target is gone it stays where it was last put.
class Follow : public Behaviour {
 public:
  Ref<SceneObject> target;
  bool horizontal = false;
  bool vertical = false;

  void Update() override;
};

}  // namespace hd
