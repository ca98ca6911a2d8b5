/*
 * Registers the enum's names and numbers, which must match the header's.
 */
#include "rewards/PickableType.h"

#include "core/TypeRegistry.h"

namespace hd {

HD_ENUM(PickableType, {"None", 0}, {"RadarSkill", 1}, {"BombSkill", 2}, {"DidSpeedSkill", 3}, {"Bone", 4});

}  // namespace hd
