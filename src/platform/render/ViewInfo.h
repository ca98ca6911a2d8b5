#pragma once
#include "core/Quat.h"
#include "core/Vec3.h"
#include "platform/render/Mat4.h"

namespace hd {

// The rendering camera as one frame sees it.
struct ViewInfo {
  Mat4 view, projection, viewProjection;
  Frustum frustum;
  Vec3 position;
  Quat rotation;
  float fieldOfView = 60, nearPlane = 0.3f, farPlane = 1000, aspect = 1;
  int width = 1, height = 1;  // pixels
  // Picture pixels per screen pixel: below 1 when the picture is drawn
  // smaller than the game's screen (the browser's render scale). Widths the
  // scene gives in screen pixels (outlines) are scaled by it.
  float pixelScale = 1;
};

}  // namespace hd
