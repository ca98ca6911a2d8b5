#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Vec2.h"

namespace hd {

class InputManager;
class PhysicsBody;
class SceneObject;

// A plain joystick mover for a physics body: the stick's x drives the body
// along the world x axis and its y along the world z axis, and the
// controlled object turns toward the travel direction. No hovering, no
// camera-relative steering, no ground probes. It stops when the level ends.
class PlayerController : public Behaviour {
 public:
  Ref<SceneObject> controlledTransform;  // turned toward the travel direction
  Ref<PhysicsBody> controlledRigidBody;  // moved
  // Units per second at full deflection are movementSpeed x the physics
  // step: 150 x 0.02 s = 3.
  float movementSpeed = 150;
  float rotationSpeed = 15;  // fraction of the remaining turn per second of physics step
  Ref<InputManager> inputManager;
  bool canMove = false;
  bool isMoving = false;  // the stick was deflected in the last physics step
  Vec2 movement;          // the stick in the latest frame

  void SetCanMove(bool value) { canMove = value; }
  bool IsMoving() const { return isMoving; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void OnLevelEnd(bool won);
};

}  // namespace hd
