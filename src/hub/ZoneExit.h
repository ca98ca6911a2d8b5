#pragma once
#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class SceneObject;

// The way out of a shop zone. While the upgrade shop or the skill store is
// open the stick is stopped, so the machine could never drive out by
// itself: the shop's back button glides it to the exit spot, past the edge
// of the zone's volume, and leaving the volume closes the shop.
class ZoneExit : public Behaviour {
 public:
  static constexpr float kDuration = 0.5f;  // seconds of the glide out

  Ref<SceneObject> playerTransform;  // the machine
  Ref<SceneObject> exitTransform;    // outside the zone; the machine ends facing its heading

  void LeaveZone();
};

}  // namespace hd
