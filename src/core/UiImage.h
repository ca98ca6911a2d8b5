#pragma once
#include <string>

#include "core/NineSlice.h"
#include "core/UiGraphic.h"

namespace hd {

// Which part of an image a fill amount below 1 keeps.
enum class UiFillDirection {
  LeftToRight = 0,
  RightToLeft = 1,
  BottomToTop = 2,
  TopToBottom = 3,
  Radial = 4,  // clockwise from the top
};

// A sprite (a resource by name) drawn in the rectangle, tinted by the colour,
// of which the fill amount shows a fraction.
//
// A slice border above 0 draws the picture nine-sliced: its corners, that
// many picture pixels on each side, keep their size (times sliceScale, in the
// rectangle's units) whatever the rectangle's size; the edges stretch along
// one axis and the centre along both. A rectangle too small for two borders
// shrinks its corners to fit. At 0 the picture's own border applies (the
// renderer knows which pictures have one); below 0 it is never sliced.
class UiImage : public UiGraphic {
 public:
  std::string sprite;
  float fillAmount = 1;
  UiFillDirection fillDirection = UiFillDirection::LeftToRight;
  float sliceBorder = 0;
  float sliceScale = 1;

  void SetSprite(std::string name) { sprite = std::move(name); }
  // Kept within 0..1; a value that is not a number counts as 0.
  void SetFillAmount(float amount);
  // The fill as drawn, 0..1 whatever the field holds.
  float FillFraction() const;
  // The part of `full` that a linear fill keeps (all of it for a radial fill).
  Rect FilledPart(const Rect& full) const;
  ScreenRect FilledScreenRect() const;
  // The cuts for drawing into `rect` a picture of `pixels` size; false when
  // the image is not sliced (no border, or a picture too small to cut).
  // `pictureBorder` is the picture's own border, used when sliceBorder is 0.
  bool Slice(const Rect& rect, Vec2 pixels, NineSlice& out, float pictureBorder = 0) const {
    if (sliceBorder < 0) return false;
    return SliceRect(rect, pixels, sliceBorder > 0 ? sliceBorder : pictureBorder, sliceScale, out);
  }
};

}  // namespace hd
