#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

namespace hd {

class SceneObject;

// Gives a list of objects random sizes and turns when scene data calls
// RandomScale / RandomRotate, so that copies of one prop do not look alike.
class TransformHelperScript : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> transforms;
  Vec3 axis;   // a component above 0: that axis of the local scale is set
  Vec2 scale;  // x: the lowest random scale, y: the highest
  Vec3 minRot, maxRot;  // degrees

  // One random value per object, shared by the chosen axes.
  void RandomScale();
  // World Euler angles, each drawn between the matching bounds (x, y, z in turn).
  void RandomRotate();
};

}  // namespace hd
