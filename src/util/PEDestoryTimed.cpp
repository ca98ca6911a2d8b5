/*
 * Registers a behaviour that has no fields or methods.
 */
#include "util/PEDestoryTimed.h"

#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(PEDestoryTimed, Behaviour) {}

}  // namespace hd
