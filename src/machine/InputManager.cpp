/*
 * Keeps the one switch for the stick and passes on its direction. Awake publishes this object
 * through two static references, Start subscribes to the level manager's events and OnDestroy
 * takes the subscriptions back. Each event handler sets roundRunning before it calls SetInput, an
 * order that matters when input comes back on, because SetInput checks it.
 */
#include "machine/InputManager.h"

#include <cmath>

#include "core/Camera.h"
#include "core/Joystick.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "shell/LevelManager.h"

namespace hd {

HD_COMPONENT(InputManager, Behaviour) {
  type.Field("joystick", &InputManager::joystick)
      .Field("joystickDeadZone", &InputManager::joystickDeadZone)
      .Method("SetInput", &InputManager::SetInput)
      .Method("OnLoadStart", &InputManager::OnLoadStart)
      .Method("OnLoadEnd", &InputManager::OnLoadEnd)
      .Method("OnLevelEnd", &InputManager::OnLevelEnd);
}

void InputManager::Awake() {
  Instance = this;
  SteeringInput::Current = this;
  // A negative dead zone counts by its size: -0.05 is set as 0.05.
  if (Joystick* j = joystick.Get()) j->SetDeadZone(std::fabs(joystickDeadZone));
}

void InputManager::Start() {
  roundRunning = true;
  if (LevelManager* lm = LevelManager::Instance.Get()) {
    lm->OnLoadStart.Add(this, &InputManager::OnLoadStart);
    lm->OnLoadEnd.Add(this, &InputManager::OnLoadEnd);
    lm->OnLevelEnd.Add(this, &InputManager::OnLevelEnd);
  }
}

void InputManager::OnDestroy() {
  if (LevelManager* lm = LevelManager::Instance.Get()) {
    lm->OnLoadStart.Remove(this, &InputManager::OnLoadStart);
    lm->OnLoadEnd.Remove(this, &InputManager::OnLoadEnd);
    lm->OnLevelEnd.Remove(this, &InputManager::OnLevelEnd);
  }
}

void InputManager::OnLoadStart() {
  roundRunning = false;
  SetInput(false);
}

void InputManager::OnLoadEnd() {
  roundRunning = true;
  SetInput(true);
}

void InputManager::OnLevelEnd(bool) {
  roundRunning = false;
  SetInput(false);
}

void InputManager::OnApplicationPause(bool paused) { SetInput(!paused); }

void InputManager::SetInput(bool enabled) {
  // The end of a pause also asks for true. During a load or after the level's end that request is
  // dropped here, so the stick stays off.
  if (enabled && !roundRunning) return;
  inputEnabled = enabled;
  Joystick* j = joystick.Get();
  if (!j) return;
  j->object()->SetActive(enabled);
  // GetMoveInput does not look at inputEnabled, so without this reset it could go on reporting the
  // last deflection.
  if (!enabled) j->ResetStick();
}

Vec2 InputManager::GetMoveInput() const {
  const Joystick* j = joystick.Get();
  return j ? j->Direction() : Vec2{};
}

void InputManager::InitializeCam(Camera* camera) {
  if (Joystick* j = joystick.Get()) j->cam = camera;
}

}  // namespace hd
