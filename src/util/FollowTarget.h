#pragma once
#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class SceneObject;

// Puts its object on the target's world position, and optionally takes the
// target's whole rotation or chosen Euler angles of it, at the point of the
// frame `updateMode` names. Once the target is gone it stays where it was
// last put.
class FollowTarget : public Behaviour {
 public:
  enum class UpdateMode { Frame = 0, PhysicsStep = 1, AfterFrame = 2 };

  Ref<SceneObject> target;
  UpdateMode updateMode = UpdateMode::Frame;
  bool followRotation = false;  // the whole world rotation
  bool customRotation = false;  // the angles the three flags below pick
  bool followXRotation = false;
  bool followYRotation = false;
  bool followZRotation = false;

  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void Follow();
};

}  // namespace hd
