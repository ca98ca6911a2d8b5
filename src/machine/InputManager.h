#pragma once
#include "camera/SteeringInput.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Vec2.h"

namespace hd {

class Camera;
class Joystick;

// The one place where the stick is read and switched on and off: off while
// a scene loads, when a level ends and while the application is paused; on
// again when a load finishes.
class InputManager : public Behaviour, public SteeringInput {
 public:
  static inline Ref<InputManager> Instance;

  Ref<Joystick> joystick;  // in the levels a FloatingJoystick
  float joystickDeadZone = 0.05f;
  bool roundRunning = false;  // whether input may be switched on
  bool inputEnabled = false;

  // Each axis in -1..1, snapped where the stick says so. A switched-off
  // stick has been reset and reads (0, 0).
  Vec2 GetMoveInput() const override;
  void SetInput(bool enabled);
  bool InputEnabled() const { return inputEnabled; }
  void InitializeCam(Camera* camera) override;

  void OnLoadStart();
  void OnLoadEnd();
  void OnLevelEnd(bool won);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace hd
