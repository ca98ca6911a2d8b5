#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Component.h"
#include "util/CustomAnimationEvent.h"

namespace hd {

// Lets the clips of the animation controller beside it raise events by
// position or by name (animation events calling FireEventIndex / FireEventId).
class AnimatorEventTrigger : public Behaviour {
 public:
  using CustomAnimationEvent = hd::CustomAnimationEvent;

  std::vector<CustomAnimationEvent> events;
  // id -> position in `events`; filled when the scene starts.
  std::unordered_map<std::string, size_t> eventsDictionary;

  void FireEventIndex(int eventIndex);
  void FireEventId(std::string eventId);

  void Start() override;
};

}  // namespace hd
