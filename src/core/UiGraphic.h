#pragma once
#include "core/ColorRGBA.h"
#include "core/Component.h"
#include "core/RectTransform.h"

namespace hd {

// Something the UI draws in its object's rectangle: an image or a label.
// A raycast target takes touches: it is what the pointer-over-UI test and
// buttons see.
class UiGraphic : public Component {
 public:
  ColorRGBA color = ColorRGBA::White();
  bool raycastTarget = true;

  void SetColor(ColorRGBA c) { color = c; }
  RectTransform* rectTransform() const;
  ScreenRect GetScreenRect() const;
  // The colour with the fade of every panel above multiplied into its alpha.
  ColorRGBA EffectiveColor() const;
};

}  // namespace hd
