#pragma once
#include "core/Component.h"

namespace hd {

// On the machine's animated model, below the sensor: the dig clip's strike
// event calls OnDig, which passes the strike to the sensor.
class DigEventTrigger : public Behaviour {
 public:
  void OnDig();
};

}  // namespace hd
