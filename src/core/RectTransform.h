#pragma once
#include "core/Component.h"
#include "core/Vec2.h"
#include "core/World.h"

namespace hd {

class SceneObject;

// A rectangle in some local space; (x, y) is its lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Edges count as inside; an empty rectangle holds no point.
inline bool RectContains(const ScreenRect& r, Vec2 p) {
  return r.width > 0 && r.height > 0 && p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y &&
         p.y <= r.y + r.height;
}

// Where a UI object lies on the screen: pixel = origin + scale * local, and
// the object's rectangle in its own local units (its pivot at local 0, 0).
// Under a world-space canvas the same in the canvas object's units.
struct UiFrame {
  Vec2 origin;
  Vec2 scale{1, 1};
  Rect rect;
  bool onScreen = false;  // false: under no canvas, or a world-space one: no place on the screen

  Vec2 ToScreen(Vec2 local) const { return {origin.x + scale.x * local.x, origin.y + scale.y * local.y}; }
  ScreenRect ScreenRectangle() const;
  // False when the frame is squashed flat (a scale of 0) and no local point maps.
  bool ToLocal(Vec2 screen, Vec2& local) const;
};

// The layout of a UI object inside its parent's rectangle: anchors are
// fractions of the parent's size, the pivot is a fraction of the object's own
// size, anchoredPosition is the pivot's offset from the anchor reference
// point and sizeDelta what the size adds to the anchors' span. Units are the
// canvas's (pixels / scale factor); the object's local scale scales the
// rectangle about its pivot. Rotation plays no part in UI layout.
//
// The object's local position is kept in step: it is where the anchors put
// the pivot, in the parent's units, so the world positions of UI objects are
// screen pixels (see UiCanvas). Moving the object (SetPosition, tweens) moves
// the rectangle too: the move is taken back into anchoredPosition. When both
// change before the UI catches up, anchoredPosition wins. The place is taken
// from anchoredPosition when the object first wakes.
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  // The rectangle in this object's own units, pivot at 0, 0.
  Rect rect() const { return Frame().rect; }
  Vec2 size() const { return rect().size(); }
  UiFrame Frame() const;
  // The rectangle in pixels, origin bottom-left (in the canvas object's units
  // under a world-space canvas).
  ScreenRect GetScreenRect() const;
  // The pivot in pixels.
  Vec2 ScreenPosition() const;
  // The anchoredPosition that would put the pivot under a screen point; false
  // (and `out` untouched) when the parent has no place on screen.
  bool AnchoredPositionAt(Vec2 screen, Vec2& out) const;

  // This rectangle's frame inside its parent's frame.
  UiFrame FrameIn(const UiFrame& parent) const;
  // The point of the parent's rectangle the anchors and pivot name.
  Vec2 AnchorReference(const Rect& parentRect) const;
  // The frame of any object: a canvas's own, a RectTransform's, or for a
  // plain object a point at its local position under its parent.
  static UiFrame FrameOf(const SceneObject& object);
  // The frame of a child (of any kind) inside its parent's frame.
  static UiFrame ChildFrame(const SceneObject& child, const UiFrame& parent);

  // Writes the local position from the layout (the UI does this every frame).
  void Sync();
  // The same, with the parent's rectangle known (the UI's walk down from a canvas).
  void SyncIn(const Rect& parentRect);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  Vec2 ResolvedAnchoredPosition(const Rect& parentRect) const;

  Vec2 syncedLocal_;
  Vec2 syncedAnchored_;
  bool synced_ = false;
  int registryIndex_ = -1;
  unsigned laidOut_ = 0;  // the UI's layout pass that last placed it
};

}  // namespace hd
