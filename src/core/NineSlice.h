#pragma once
#include "core/Mathf.h"
#include "core/RectTransform.h"
#include "core/Vec2.h"

namespace hd {

// Where a nine-sliced picture cuts its rectangle and itself: four stops
// along each axis, in the rectangle's units (x, y) and as picture fractions
// (u from the left, v from the top row).
struct NineSlice {
  float x[4], y[4], u[4], v[4];
};

// The cuts for drawing a picture of `pixels` size into `rect` with corners
// of `border` picture pixels, drawn `border * scale` units large; corners
// shrink when the rectangle cannot hold two of them. False when there is
// nothing to cut (no border, or a picture smaller than two borders).
inline bool SliceRect(const Rect& rect, Vec2 pixels, float border, float scale, NineSlice& out) {
  const float b = border;
  if (!(b > 0) || pixels.x < 2 * b || pixels.y < 2 * b) return false;
  if (!(scale > 0)) scale = 1;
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

}  // namespace hd
