#pragma once
#include <vector>

#include "core/Component.h"
#include "core/GameEvent.h"

namespace hd {

// Raises `mainEvent` once every event of `events` has been triggered at
// least once, in whatever order; each listed event fires at most once.
class MultiEventTrigger : public Behaviour {
 public:
  GameEvent<> mainEvent;
  std::vector<GameEvent<>> events;
  // Positions in `events` of those already triggered, each at most once.
  std::vector<int> triggeredEvents;

  void TriggerEvent(int index);
};

}  // namespace hd
