#pragma once
#include "core/Component.h"
#include "core/RectTransform.h"
#include "core/Vec2.h"

namespace hd {

enum class UiScaleMode {
  ConstantPixelSize = 0,    // one canvas unit is constantScaleFactor pixels
  ScaleWithScreenSize = 1,  // the reference resolution is stretched over the screen
};

enum class UiRenderMode {
  ScreenOverlay = 0,  // over the whole screen
  WorldSpace = 1,     // a flat panel in the scene, placed by its object (a health bar above a gate)
};

// The root of a piece of UI. A screen overlay covers the whole screen
// (world.screenSize) and its children lay out in canvas units, pixels
// divided by the scale factor; its object is kept at the screen centre with
// a scale of the scale factor, so world positions of the objects under it
// are screen pixels. A world-space canvas stays where its object is; its
// rectangle is its own RectTransform's size about its pivot (else the
// reference resolution about its centre) in its object's units, and it
// takes no touches.
//
// Canvases draw and take touches by sortingOrder (higher on top); within a
// canvas later objects (children after parents, later siblings) are on top.
// Canvases of equal sortingOrder have no set order.
class UiCanvas final : public Component {
 public:
  UiRenderMode renderMode = UiRenderMode::ScreenOverlay;
  UiScaleMode scaleMode = UiScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  // 0 matches the width, 1 the height; between, a blend of the two ratios.
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1;
  int sortingOrder = 0;

  float ScaleFactor() const;  // 1 for a world-space canvas
  Vec2 PixelSize() const;  // the screen, in pixels
  ScreenRect PixelRect() const;
  Vec2 Size() const;  // the screen, in canvas units
  UiFrame RootFrame() const;

  // Places a screen overlay's own object (the UI does this every frame).
  void SyncTransform();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  int registryIndex_ = -1;
  // The last scale worked out and what it was worked out from: the UI asks
  // for it many times a frame, and the inputs rarely change.
  struct ScaleInputs {
    UiRenderMode renderMode;
    UiScaleMode scaleMode;
    Vec2 screen, referenceResolution;
    float matchWidthOrHeight, constantScaleFactor;
    friend bool operator==(const ScaleInputs&, const ScaleInputs&) = default;
  };
  mutable ScaleInputs scaleFor_{};
  mutable float scale_ = 0;  // 0: none worked out yet
  float ComputeScaleFactor(Vec2 screen) const;
};

}  // namespace hd
