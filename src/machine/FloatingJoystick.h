#pragma once
#include "core/Joystick.h"
#include "core/Vec2.h"

namespace hd {

class Input;

// The stick of the levels: shown where a touch begins (unless it begins on
// UI or on a scene object of the ignored layers), follows the finger and is
// hidden when the finger is lifted. Held arrow keys or WASD steer it too,
// with the same output as a drag to the edge of the ring.
class FloatingJoystick : public Joystick {
 public:
  bool joystickEnabled = false;  // the current touch belongs to the stick
  Vec2 clickPos;                 // where the current touch began, pixels
  bool running = false;          // whether the stick takes touches at all

  // Sets the output for a finger at curMousePos, measured from clickPos.
  void Drag(Vec2 curMousePos);

  void Start() override;
  void Update() override;

  // How far a touch may reach into the scene and still be refused by an
  // object of the ignored layers.
  static constexpr float kIgnoreRayLength = 100;

 private:
  // The keyboard's stick: held keys steer only while no touch drags.
  void SteerWithKeys(const Input& input, bool touchDragging);
  bool keySteering_ = false;
};

}  // namespace hd
