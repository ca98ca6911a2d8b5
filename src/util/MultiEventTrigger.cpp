#include "util/MultiEventTrigger.h"

#include <algorithm>

#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(MultiEventTrigger, Behaviour) {
  type.Field("mainEvent", &MultiEventTrigger::mainEvent)
      .Field("events", &MultiEventTrigger::events)
      .Method("TriggerEvent", &MultiEventTrigger::TriggerEvent);
}

void MultiEventTrigger::TriggerEvent(int index) {
  if (index < 0 || index >= static_cast<int>(events.size())) return;
  if (std::find(triggeredEvents.begin(), triggeredEvents.end(), index) != triggeredEvents.end()) return;
  // Noted before raising, so that a listener triggering events again from
  // inside the raise can neither repeat this one nor raise mainEvent twice.
  triggeredEvents.push_back(index);
  const bool completes = triggeredEvents.size() == events.size();
  events[static_cast<size_t>(index)].Raise();
  if (completes) mainEvent.Raise();
}

}  // namespace hd
