/*
 * Turns a touch or held keys into the stick's output. Each frame Update deals first with a new
 * press, then with the drag or release, and last with the keys. Both sources write output and pass
 * it through the same three steps, so a reader of the stick need not know which one steered.
 */
#include "machine/FloatingJoystick.h"

#include "core/Camera.h"
#include "core/Input.h"
#include "core/Physics.h"
#include "core/RectTransform.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/UiRaycast.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(FloatingJoystick, Joystick) {
  type.Field("running", &FloatingJoystick::running);
}

namespace {

// Each axis -1, 0 or 1 from the arrow keys and WASD.
Vec2 KeyAxes(const Input& in) {
  const auto held = [&](const char* a, const char* b) { return in.GetKey(a) || in.GetKey(b); };
  Vec2 axes;
  // Adding and subtracting makes opposite keys cancel: right and left together give 0.
  if (held("right", "d")) axes.x += 1;
  if (held("left", "a")) axes.x -= 1;
  if (held("up", "w")) axes.y += 1;
  if (held("down", "s")) axes.y -= 1;
  return axes;
}

}  // namespace

void FloatingJoystick::Start() {
  Joystick::Start();
  if (RectTransform* r = ring.Get()) r->object()->SetActive(false);
  running = true;
}

void FloatingJoystick::Update() {
  const Camera* camera = cam.Get();
  const Input* in = world().Get<Input>();
  if (!camera || !in) return;
  if (!running) {
    ResetStick();
    keySteering_ = false;
    return;
  }

  const Vec2 pointer = in->PointerPosition();
  if (in->PointerDown()) {
    RaycastHit hit;
    const bool onIgnoredObject =
        Physics::Raycast(camera->ScreenPointToRay(pointer), hit, kIgnoreRayLength, ignoredLayers,
                         QueryTriggerInteraction::Collide);
    // A refused press ends the frame here, keys included. In later frames joystickEnabled is
    // false, so the rest of that touch is not dragged, while the keys may steer.
    if (onIgnoredObject || IsPointerOverUi(world(), pointer)) {
      joystickEnabled = false;
      return;
    }
    joystickEnabled = true;
    keySteering_ = false;
    clickPos = pointer;
    if (RectTransform* r = ring.Get()) {
      r->anchoredPosition = ScreenPointToAnchoredPosition(pointer);
      r->object()->SetActive(true);
    }
    // The finger is still at its starting point, so this first drag measures a distance of 0.
    Drag(clickPos);
  }

  if (joystickEnabled) {
    if (in->PointerHeld()) Drag(pointer);
    if (in->PointerUp()) ResetStick();
  }
  SteerWithKeys(*in, joystickEnabled && in->PointerHeld());
}

void FloatingJoystick::Drag(Vec2 curMousePos) {
  const RectTransform* r = ring.Get();
  const Vec2 radius = r ? r->size() * 0.5f : Vec2{};
  const float s = ScaleFactor();
  // A finger one scaled radius away gives 1: with a radius of 100 and a scale of 2, 200 pixels to
  // the right make x = 1. A missing or sizeless ring gives 0 instead of a division by zero.
  output = {radius.x > 0 ? (curMousePos.x - clickPos.x) / (radius.x * s) : 0.0f,
            radius.y > 0 ? (curMousePos.y - clickPos.y) / (radius.y * s) : 0.0f};
  FormatInput();
  HandleInput(output.Length(), output.Normalized(), radius, cam.Get());
  PlaceKnob(radius);
}

void FloatingJoystick::SteerWithKeys(const Input& input, bool touchDragging) {
  if (touchDragging) return;
  const Vec2 keys = KeyAxes(input);
  if (keys == Vec2{}) {
    // Letting go of the keys lets go of the stick, as lifting a finger does.
    if (keySteering_) ResetStick();
    keySteering_ = false;
    return;
  }
  keySteering_ = true;
  const RectTransform* r = ring.Get();
  const Vec2 radius = r ? r->size() * 0.5f : Vec2{};
  output = keys;
  FormatInput();
  HandleInput(output.Length(), output.Normalized(), radius, cam.Get());
  PlaceKnob(radius);
}

}  // namespace hd
