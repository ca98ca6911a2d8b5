#include "core/FixedJoystick.h"

#include "core/RectTransform.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

namespace hd {

void FixedJoystick::Start() {
  Joystick::Start();
  if (RectTransform* r = ring.Get()) r->object()->SetActive(true);
}

void FixedJoystick::ResetStick() {
  Joystick::ResetStick();
  // Unlike a floating stick, a fixed one stays on screen to be found again.
  if (RectTransform* r = ring.Get()) r->object()->SetActive(true);
}

HD_COMPONENT(FixedJoystick, Joystick) {}

}  // namespace hd
