/*
 * Registers each type name with the number the enum gives it.
 */
#include "rewards/CollectableType.h"

#include "core/TypeRegistry.h"

namespace hd {

HD_ENUM(CollectableType, {"Gold", 0}, {"Gem", 1}, {"Bone", 2});

}  // namespace hd
