#include "util/AnimatorEventTrigger.h"

#include "core/Excerpt.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(AnimatorEventTrigger, Behaviour) {
  type.Field("events", &AnimatorEventTrigger::events)
      .Method("FireEventIndex", &AnimatorEventTrigger::FireEventIndex)
      .Method("FireEventId", &AnimatorEventTrigger::FireEventId);
}

void AnimatorEventTrigger::Start() {
  eventsDictionary.clear();
  for (size_t i = 0; i < events.size(); ++i) {
    // Two entries sharing an id are a data fault: the first keeps the name,
    // the later one stays reachable by its position only.
    if (!eventsDictionary.emplace(events[i].id, i).second)
      Log::Warning("AnimatorEventTrigger on " + QuotedExcerpt(object()->name) + ": id " + QuotedExcerpt(events[i].id) +
                   " is used twice; FireEventId raises the first");
  }
}

void AnimatorEventTrigger::FireEventIndex(int eventIndex) {
  if (eventIndex < 0 || eventIndex >= static_cast<int>(events.size())) return;
  events[static_cast<size_t>(eventIndex)].customEvent.Raise();
}

void AnimatorEventTrigger::FireEventId(std::string eventId) {
  auto it = eventsDictionary.find(eventId);
  if (it == eventsDictionary.end() || it->second >= events.size()) return;
  events[it->second].customEvent.Raise();
}

}  // namespace hd
