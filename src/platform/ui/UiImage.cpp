/*
 * Works out which part of an image its fill leaves showing, first within the object's own
 * rectangle, then on screen.
 */
#include "core/UiImage.h"

#include <cmath>

#include "core/TypeRegistry.h"

namespace hd {

HD_ENUM(UiFillDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3},
        {"Radial", 4});

void UiImage::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

// The field is registered too, so it can hold a value that never went through SetFillAmount: clamp
// again on reading, with NaN as empty.
float UiImage::FillFraction() const { return std::isnan(fillAmount) ? 0.0f : Mathf::Clamp01(fillAmount); }

Rect UiImage::FilledPart(const Rect& full) const {
  const float f = FillFraction();
  Rect r = full;
  switch (fillDirection) {
    case UiFillDirection::LeftToRight:
      r.width = full.width * f;
      break;
    // The right edge stays put, so x has to move: x 10 and width 200 at a fill of 0.25 give width
    // 50 from x 160.
    case UiFillDirection::RightToLeft:
      r.width = full.width * f;
      r.x = full.x + full.width - r.width;
      break;
    case UiFillDirection::BottomToTop:
      r.height = full.height * f;
      break;
    case UiFillDirection::TopToBottom:
      r.height = full.height * f;
      r.y = full.y + full.height - r.height;
      break;
    case UiFillDirection::Radial:
      break;  // the drawn wedge is the renderer's: 360 degrees times the fill
  }
  return r;
}

ScreenRect UiImage::FilledScreenRect() const {
  UiFrame f = RectTransform::FrameOf(*object());
  // Only the rectangle is cut; the frame's origin and scale still place it.
  f.rect = FilledPart(f.rect);
  return f.ScreenRectangle();
}

HD_COMPONENT(UiImage, UiGraphic) {
  type.Field("sprite", &UiImage::sprite)
      .Field("fillAmount", &UiImage::fillAmount)
      .Field("fillDirection", &UiImage::fillDirection)
      .Field("sliceBorder", &UiImage::sliceBorder)
      .Field("sliceScale", &UiImage::sliceScale)
      .Method("SetSprite", &UiImage::SetSprite)
      .Method("SetFillAmount", &UiImage::SetFillAmount);
}

}  // namespace hd
