#pragma once
#include <string>

#include "core/GameEvent.h"

namespace hd {

// One named event an animation clip can raise through an AnimatorEventTrigger.
struct CustomAnimationEvent {
  std::string id;  // unique within one trigger
  GameEvent<> customEvent;
};

}  // namespace hd
