#pragma once
#include "core/Component.h"

namespace hd {

// Placed on particle-effect templates; it removes nothing and does nothing
// by itself (no frame step is taken, so it costs nothing per frame).
class PEDestoryTimed : public Behaviour {};

}  // namespace hd
