/*
 * Moves a physics body in two stages: Update copies the stick into movement, and FixedUpdate turns
 * the object and sets the velocity from that copy. canMove gates both; Start raises it and the
 * level's end lowers it.
 */
#include "machine/PlayerController.h"

#include <cmath>

#include "core/Physics.h"
#include "core/Quat.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "machine/InputManager.h"
#include "shell/LevelManager.h"

namespace hd {

HD_COMPONENT(PlayerController, Behaviour) {
  type.Field("controlledTransform", &PlayerController::controlledTransform)
      .Field("controlledRigidBody", &PlayerController::controlledRigidBody)
      .Field("movementSpeed", &PlayerController::movementSpeed)
      .Field("rotationSpeed", &PlayerController::rotationSpeed)
      .Method("SetCanMove", &PlayerController::SetCanMove);
}

namespace {
constexpr float kDeadBand = 0.01f;  // a smaller deflection moves the body a little but does not turn it
}  // namespace

void PlayerController::OnEnable() {
  if (LevelManager* lm = LevelManager::Instance.Get()) {
    // Removed first: switching on twice must not double the handler.
    lm->OnLevelEnd.Remove(this, &PlayerController::OnLevelEnd);
    lm->OnLevelEnd.Add(this, &PlayerController::OnLevelEnd);
  }
}

void PlayerController::OnDisable() {
  if (LevelManager* lm = LevelManager::Instance.Get()) lm->OnLevelEnd.Remove(this, &PlayerController::OnLevelEnd);
}

void PlayerController::Start() {
  canMove = true;
  inputManager = InputManager::Instance;
}

void PlayerController::Update() {
  if (!canMove) return;
  // An input manager made after this mover's start is taken when it appears.
  if (!inputManager) inputManager = InputManager::Instance;
  const InputManager* input = inputManager.Get();
  movement = input ? input->GetMoveInput() : Vec2{};
}

void PlayerController::FixedUpdate() {
  if (!canMove) return;
  const float dt = world().fixedDeltaTime();
  // One axis past the band is enough. The test also keeps a zero vector, which has no direction,
  // away from LookRotation.
  if (std::fabs(movement.x) > kDeadBand || std::fabs(movement.y) > kDeadBand) {
    if (SceneObject* turned = controlledTransform.Get()) {
      const Quat facing = Quat::LookRotation(Vec3{movement.x, 0, movement.y}.Normalized(), Vec3::Up());
      // With a rotationSpeed of 15 and a step of 0.02 s the factor is 0.3, so each step closes 30%
      // of the turn still left: 90 degrees become 63, then about 44.
      turned->SetRotation(Quat::Slerp(turned->rotation(), facing, rotationSpeed * dt));
    }
    isMoving = true;
  } else {
    isMoving = false;
  }
  // This runs inside the dead band too, so a centred stick writes a zero velocity and stops the
  // body.
  if (PhysicsBody* body = controlledRigidBody.Get())
    body->SetVelocity({movement.x * movementSpeed * dt, 0, movement.y * movementSpeed * dt});
}

void PlayerController::OnLevelEnd(bool /*won*/) {
  canMove = false;
  // FixedUpdate returns early from now on, so the last velocity must be cleared here or the body
  // could keep moving.
  if (PhysicsBody* body = controlledRigidBody.Get()) body->SetVelocity(Vec3::Zero());
}

}  // namespace hd
