#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class SceneObject;

// Shows the battery model of the machine's energy level.
class TractorBattery : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> battries;  // one per energy level, index 0 first

  // Called by the upgrade shop with the new energy level.
  void ActivateBattary(int batteryIndex);

  void Start() override;
};

}  // namespace hd
