#pragma once
#include <cstdint>

#include "core/ColorRGBA.h"
#include "core/Component.h"

namespace hd {

// An outline drawn around the object's meshes while the component is
// switched on (SetEnabled). It starts switched off: an outline marks a
// target for a moment (dig target, radar reveal), never the resting look.
class OutlineHighlight : public Component {
 public:
  OutlineHighlight() { SetEnabled(false); }

  ColorRGBA color = ColorRGBA::White();
  float width = 4;  // pixels

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  int32_t renderSlot_ = -1;
};

}  // namespace hd
