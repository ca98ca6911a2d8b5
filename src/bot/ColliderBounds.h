#pragma once
#include "bot/NavGrid.h"
#include "core/Bounds.h"

namespace hd {

class Collider;

// The world box around a collider as it stands now: its shape, centre and
// object's scale, turned with the object.
Bounds WorldBounds(const Collider& collider);
// Its shadow on the ground plane.
GroundRect Footprint(const Bounds& bounds);

}  // namespace hd
