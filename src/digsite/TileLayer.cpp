/*
 * Registers a tile layer's parts and destroyed flag as named fields.
 */
#include "digsite/TileLayer.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

namespace hd {

HD_RECORD(TileLayer) { type.Field("parts", &TileLayer::parts).Field("destroyed", &TileLayer::destroyed); }

}  // namespace hd
