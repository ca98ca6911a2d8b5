#pragma once
#include "core/Component.h"

namespace hd {

// Put beside a VirtualCamera: the camera shakes with the impulses of the
// sources whose channel shares a bit with `channelMask`, scaled by `gain`.
class CameraImpulseListener : public Component {
 public:
  float gain = 1;
  int channelMask = 1;
};

}  // namespace hd
