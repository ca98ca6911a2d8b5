#pragma once
#include "core/Vec2.h"

namespace hd {

class World;
class UiGraphic;

// The topmost raycast-target graphic under a screen point (pixels, origin
// bottom-left), or null. Graphics that are switched off, under a switched-off
// object, or under a hidden or hiding panel are not hit; a transparent one is.
UiGraphic* UiRaycast(World& world, Vec2 screenPoint);

// Whether the primary pointer (Input service) is over a UI element; false
// when there is no Input service.
bool IsPointerOverUi(World& world);
bool IsPointerOverUi(World& world, Vec2 screenPoint);

}  // namespace hd
