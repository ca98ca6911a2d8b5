#pragma once
#include "core/GameEvent.h"

namespace hd {

// The machine's energy fraction, energy divided by capacity, raised by the
// fuel gauge every frame.
using OnEnergyCapacityChangeEvent = GameEvent<float>;

}  // namespace hd
