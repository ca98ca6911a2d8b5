/*
 * Registers the capsule's centre, radius and height by name with the type registry.
 */
#include "machine/ColliderValues.h"

#include "core/TypeRegistry.h"

namespace hd {

HD_RECORD(ColliderValues) {
  type.Field("center", &ColliderValues::center)
      .Field("radius", &ColliderValues::radius)
      .Field("height", &ColliderValues::height);
}

}  // namespace hd
