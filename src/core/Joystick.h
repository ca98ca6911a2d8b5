#pragma once
#include <cstdint>

#include "core/Camera.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Vec2.h"

namespace hd {

class RectTransform;
class UiCanvas;

// Which axes a stick reports.
enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

// The on-screen stick base. Its object is the stick's area (a RectTransform);
// the ring is a UI rectangle in that area and the knob one inside the ring.
// The base reads the primary pointer each frame: a press on the stick's own
// graphics starts a drag measured from the ring's centre (the fixed stick).
// A stick that works otherwise (the floating stick) overrides Update and
// uses the protected operations below; Update must stay public. A floating
// stick's area must carry no raycast-target graphic, or every touch would
// be "over UI" and the stick would never start.
//
// Output is in -1..1 on each axis: a finger one half-size of the ring away
// gives full deflection, within the dead zone nothing.
class Joystick : public Behaviour {
 public:
  float handleRange = 1;  // knob travel as a fraction of the ring's half size
  float deadZone = 0;     // output length at or below which the stick reports nothing
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;  // read the horizontal axis as -1, 0 or 1
  bool snapY = false;  // read the vertical axis as -1, 0 or 1
  Ref<RectTransform> ring;
  Ref<RectTransform> knob;
  uint32_t ignoredLayers = 0;  // scene layers on which a touch does not start a floating stick
  Ref<UiCanvas> canvas;        // its scale factor turns pixels into canvas units
  Ref<Camera> cam;             // the camera whose screen rays a floating stick casts

  // The output, each axis snapped when its snap flag is set.
  float Horizontal() const;
  float Vertical() const;
  Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  Vec2 Output() const { return output; }

  void SetHandleRange(float value);  // takes the absolute value
  void SetDeadZone(float value);     // takes the absolute value

  // Switches the ring off, the output to (0, 0) and the knob to (0, 0).
  virtual void ResetStick();

  // The start set-up: ranges made positive, the canvas found above if none
  // is set, the knob centred in the ring.
  void Start() override;
  void Update() override;
  void OnDisable() override;

 protected:
  // The fixed stick's steps, from the pointer.
  virtual void OnPointerDown(Vec2 screenPosition);
  virtual void OnDrag(Vec2 screenPosition);
  virtual void OnPointerUp(Vec2 screenPosition);

  // Axis filter: horizontal only clears the output's y, vertical only its x.
  void FormatInput();
  // Input limiting: at or below the dead zone the output becomes (0, 0);
  // above length 1 it becomes `normalised`; otherwise it stays.
  virtual void HandleInput(float magnitude, Vec2 normalised, Vec2 radius, Camera* camera);
  // Axis snapping of a value read for the horizontal or vertical axis.
  float SnapFloat(float value, AxisOptions snapAxis) const;
  // The ring's anchoredPosition that puts it under a screen point; (0, 0)
  // when the point cannot be mapped.
  Vec2 ScreenPointToAnchoredPosition(Vec2 screenPosition) const;
  // The canvas's scale factor, 1 without a canvas.
  float ScaleFactor() const;
  // Whether a screen point lands on this stick's own graphics.
  bool IsOnStick(Vec2 screenPosition) const;
  // Places the knob for the current output.
  void PlaceKnob(Vec2 radius);

  Vec2 output;
  bool dragging = false;  // the current press belongs to this stick
};

}  // namespace hd
