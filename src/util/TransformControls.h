#pragma once
#include "core/Component.h"

namespace hd {

class SceneObject;

// Transform commands for scene-data bindings (events, buttons, animation
// events). A missing target leaves the object as it is; a missing parent
// means the scene root.
class TransformControls : public Behaviour {
 public:
  // Keeps the world position and rotation.
  void SetParent(SceneObject* parent);
  // Then puts the object on the parent's origin, unrotated.
  void SetParentAndResetTransform(SceneObject* parent);
  void SetPositionToTarget(SceneObject* target);
  void SetPositionAndRotationToTarget(SceneObject* target);
};

}  // namespace hd
