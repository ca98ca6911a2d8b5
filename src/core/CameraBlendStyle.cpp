#include "core/CameraBlendStyle.h"

#include "core/TypeRegistry.h"

namespace hd {

// Named here rather than with the camera system, so gameplay fields of this
// type read their names from scene data with the core alone.
HD_ENUM(CameraBlendStyle, {"Cut", 0}, {"EaseInOut", 1}, {"EaseIn", 2}, {"EaseOut", 3}, {"HardIn", 4}, {"HardOut", 5},
        {"Linear", 6}, {"Custom", 7});

}  // namespace hd
