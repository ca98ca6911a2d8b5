#pragma once
#include <vector>

#include "core/Ref.h"

namespace hd {

class SceneObject;

// One layer of a tile's broken version: the loose parts that break off
// together once the tile's lost health passes the layer's share.
struct TileLayer {
  // Each part carries a PhysicsBody, kinematic and without gravity until its
  // layer breaks; its rest local scale counts as 1 on every axis.
  std::vector<Ref<SceneObject>> parts;
  bool destroyed = false;  // never returns to false
};

}  // namespace hd
