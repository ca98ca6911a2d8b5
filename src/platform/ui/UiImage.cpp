#include "core/UiImage.h"

#include <cmath>

#include "core/TypeRegistry.h"

namespace hd {

HD_ENUM(UiFillDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3},
        {"Radial", 4});

void UiImage::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

float UiImage::FillFraction() const { return std::isnan(fillAmount) ? 0.0f : Mathf::Clamp01(fillAmount); }

Rect UiImage::FilledPart(const Rect& full) const {
  const float f = FillFraction();
  Rect r = full;
  switch (fillDirection) {
    case UiFillDirection::LeftToRight:
      r.width = full.width * f;
      break;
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

bool UiImage::Slice(const Rect& rect, Vec2 pixels, NineSlice& out) const {
  const float b = sliceBorder;
  if (!(b > 0) || pixels.x < 2 * b || pixels.y < 2 * b) return false;
  const float scale = sliceScale > 0 ? sliceScale : 1.0f;
  // Corners keep their size unless the rectangle cannot hold two of them.
  const float bx = Mathf::Min(b * scale, Mathf::Abs(rect.width) * 0.5f);
  const float by = Mathf::Min(b * scale, Mathf::Abs(rect.height) * 0.5f);
  out.x[0] = rect.x, out.x[1] = rect.x + bx, out.x[2] = rect.x + rect.width - bx, out.x[3] = rect.x + rect.width;
  out.y[0] = rect.y, out.y[1] = rect.y + by, out.y[2] = rect.y + rect.height - by, out.y[3] = rect.y + rect.height;
  const float du = b / pixels.x, dv = b / pixels.y;
  out.u[0] = 0, out.u[1] = du, out.u[2] = 1 - du, out.u[3] = 1;
  // Picture rows run top first; the rectangle's y runs up.
  out.v[0] = 1, out.v[1] = 1 - dv, out.v[2] = dv, out.v[3] = 0;
  return true;
}

ScreenRect UiImage::FilledScreenRect() const {
  UiFrame f = RectTransform::FrameOf(*object());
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
