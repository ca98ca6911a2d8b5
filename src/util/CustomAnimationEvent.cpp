/*
 * Registers the record's two fields by name, for the trigger's event list.
 */
#include "util/CustomAnimationEvent.h"

#include "core/TypeRegistry.h"

namespace hd {

HD_RECORD(CustomAnimationEvent) {
  type.Field("id", &CustomAnimationEvent::id).Field("customEvent", &CustomAnimationEvent::customEvent);
}

}  // namespace hd
