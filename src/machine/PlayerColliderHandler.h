#pragma once
#include <vector>

#include "core/Component.h"
#include "machine/ColliderValues.h"

namespace hd {

// Fits the machine's capsule to the stored machine level, at scene start.
class PlayerColliderHandler : public Behaviour {
 public:
  std::vector<ColliderValues> colliderValues;  // one per machine level, index 0 first

  void UpgradeCollider();
};

}  // namespace hd
