/*
 * Finds the topmost graphic that takes raycasts under a screen point, and so whether the pointer
 * is over the UI.
 */
#include "core/UiRaycast.h"

#include "core/Input.h"
#include "platform/ui/UiWalk.h"

namespace hd {

UiGraphic* UiRaycast(World& world, Vec2 screenPoint) {
  UiGraphic* top = nullptr;
  ForEachUiGraphic(world, [&](const UiVisit& v) {
    if (v.interactive && v.graphic.raycastTarget && v.frame.onScreen &&
        RectContains(v.frame.ScreenRectangle(), screenPoint))
      top = &v.graphic;
  });
  return top;
}

bool IsPointerOverUi(World& world, Vec2 screenPoint) { return UiRaycast(world, screenPoint) != nullptr; }

bool IsPointerOverUi(World& world) {
  const Input* input = world.Get<Input>();
  return input && IsPointerOverUi(world, input->PointerPosition());
}

}  // namespace hd
