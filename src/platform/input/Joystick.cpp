/*
 * Turns the primary pointer into a stick deflection held in output. Update starts a drag when a
 * press lands on the stick, follows it while the pointer is held and clears output on release.
 * Each drag step measures the pointer from the ring's centre in ring radii, then runs FormatInput,
 * HandleInput and PlaceKnob in that order. Horizontal and Vertical read output and apply snapping
 * only at that point, so the knob shows the unsnapped value.
 */
#include "core/Joystick.h"

#include <cmath>

#include "core/Excerpt.h"
#include "core/Input.h"
#include "core/Log.h"
#include "core/RectTransform.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/UiCanvas.h"
#include "core/UiGraphic.h"
#include "core/UiRaycast.h"

namespace hd {

HD_ENUM(AxisOptions, {"Both", 0}, {"Horizontal", 1}, {"Vertical", 2});

// ---------------------------------------------------------------- reading

float Joystick::Horizontal() const { return snapX ? SnapFloat(output.x, AxisOptions::Horizontal) : output.x; }

float Joystick::Vertical() const { return snapY ? SnapFloat(output.y, AxisOptions::Vertical) : output.y; }

void Joystick::SetHandleRange(float value) { handleRange = std::fabs(value); }

void Joystick::SetDeadZone(float value) { deadZone = std::fabs(value); }

float Joystick::ScaleFactor() const {
  const UiCanvas* c = canvas.Get();
  return c ? c->ScaleFactor() : 1.0f;
}

// ---------------------------------------------------------------- set-up and reset

void Joystick::Start() {
  // The fields may have been filled without their setters, so both pass through them once to lose
  // any negative sign.
  SetHandleRange(handleRange);
  SetDeadZone(deadZone);
  if (!canvas) canvas = object()->GetComponentInParent<UiCanvas>();
  if (!canvas) Log::Error("joystick " + QuotedExcerpt(object()->name) + " is under no UiCanvas: pixels are taken as canvas units");
  // Output is measured from the ring's centre and the knob travels about it.
  if (RectTransform* r = ring.Get()) r->pivot = {0.5f, 0.5f};
  // Anchors and pivot at the middle make an anchoredPosition of zero the centred rest position
  // that the resets rely on.
  if (RectTransform* k = knob.Get()) {
    k->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    k->pivot = {0.5f, 0.5f};
    k->anchoredPosition = {};
  }
}

// Also hides the ring, which OnDisable does not; FixedJoystick shows it again after calling this.
void Joystick::ResetStick() {
  if (RectTransform* r = ring.Get()) r->object()->SetActive(false);
  output = {};
  dragging = false;
  if (RectTransform* k = knob.Get()) k->anchoredPosition = {};
}

void Joystick::OnDisable() {
  // A stick switched off mid-drag must not keep reporting the last deflection.
  dragging = false;
  output = {};
  if (RectTransform* k = knob.Get()) k->anchoredPosition = {};
}

// ---------------------------------------------------------------- pointer

void Joystick::Update() {
  const Input* in = world().Get<Input>();
  if (!in) return;
  const Vec2 pos = in->PointerPosition();
  // A drag begins only on the frame of a press, so a pointer pressed elsewhere and slid onto the
  // stick does nothing. OnPointerDown already does that frame's drag step, hence the else.
  if (in->PointerDown()) {
    if (IsOnStick(pos)) {
      dragging = true;
      OnPointerDown(pos);
    }
  } else if (dragging && in->PointerHeld()) {
    OnDrag(pos);
  }
  if (dragging && in->PointerUp()) {
    dragging = false;
    OnPointerUp(pos);
  }
}

bool Joystick::IsOnStick(Vec2 screenPosition) const {
  // The raycast is not limited to this stick, so a press for which it returns some other object's
  // graphic is not taken.
  const UiGraphic* g = UiRaycast(world(), screenPosition);
  return g && g->object()->IsChildOf(object());
}

void Joystick::OnPointerDown(Vec2 screenPosition) { OnDrag(screenPosition); }

void Joystick::OnDrag(Vec2 screenPosition) {
  const RectTransform* r = ring.Get();
  if (!r) return;
  const UiFrame f = r->Frame();
  const Vec2 centre = f.ToScreen(f.rect.center());
  const Vec2 radius = f.rect.size() * 0.5f;
  const float s = ScaleFactor();
  // The pointer offset is in pixels and the radius in canvas units, so the scale factor joins
  // them: 150 pixels right of centre, with radius 100 and scale 2, gives 0.75. An axis without
  // size gives 0 instead of dividing by it.
  output = {radius.x > 0 ? (screenPosition.x - centre.x) / (radius.x * s) : 0.0f,
            radius.y > 0 ? (screenPosition.y - centre.y) / (radius.y * s) : 0.0f};
  // The unused axis goes before the length is measured, or it would shrink the other one: (0.9,
  // 1.2) has length 1.5 and would be cut to (0.6, 0.8), while a horizontal stick keeps 0.9.
  FormatInput();
  HandleInput(output.Length(), output.Normalized(), radius, cam.Get());
  // Placed last, from the limited output, so the knob travels at most handleRange radii from the
  // centre.
  PlaceKnob(radius);
}

void Joystick::OnPointerUp(Vec2) {
  output = {};
  if (RectTransform* k = knob.Get()) k->anchoredPosition = {};
}

// ---------------------------------------------------------------- the kit's steps

void Joystick::PlaceKnob(Vec2 radius) {
  if (RectTransform* k = knob.Get())
    k->anchoredPosition = {output.x * radius.x * handleRange, output.y * radius.y * handleRange};
}

void Joystick::FormatInput() {
  if (axisOptions == AxisOptions::Horizontal) output.y = 0;
  if (axisOptions == AxisOptions::Vertical) output.x = 0;
}

void Joystick::HandleInput(float magnitude, Vec2 normalised, Vec2, Camera*) {
  if (magnitude <= deadZone) {
    output = {};
  } else if (magnitude > 1) {
    output = normalised;
  }
}

// Snaps to -1, 0 or 1. With both axes in use, the angle from straight up decides which ones count:
// (0.2, 0.9) is about 12.5 degrees off, so horizontal gives 0 and vertical 1, while a diagonal at
// 45 degrees gives 1 on both.
float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
  if (value == 0) return 0;
  const float sign = value > 0 ? 1.0f : -1.0f;
  if (axisOptions != AxisOptions::Both) return sign;
  const float angle = Vec2::Angle(output, Vec2::Up());  // 0 when the output has no length
  if (snapAxis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
  if (snapAxis == AxisOptions::Vertical) return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
  return value;
}

// Returns zero when there is no ring or the conversion fails, which a caller cannot tell from a
// real zero.
Vec2 Joystick::ScreenPointToAnchoredPosition(Vec2 screenPosition) const {
  const RectTransform* r = ring.Get();
  Vec2 anchored;
  return r && r->AnchoredPositionAt(screenPosition, anchored) ? anchored : Vec2{};
}

HD_COMPONENT(Joystick, Behaviour) {
  type.Field("handleRange", &Joystick::handleRange)
      .Field("deadZone", &Joystick::deadZone)
      .Field("axisOptions", &Joystick::axisOptions)
      .Field("snapX", &Joystick::snapX)
      .Field("snapY", &Joystick::snapY)
      .Field("ring", &Joystick::ring)
      .Field("knob", &Joystick::knob)
      .Field("ignoredLayers", &Joystick::ignoredLayers)
      .Field("canvas", &Joystick::canvas)
      .Field("cam", &Joystick::cam)
      .Method("ResetStick", &Joystick::ResetStick);
}

}  // namespace hd
