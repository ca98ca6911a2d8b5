#pragma once
#include <cstdint>

#include "core/ColorRGBA.h"
#include "core/Component.h"

namespace hd {

// Directional lights shine along the object's forward axis from infinitely
// far; point lights shine from the object's position out to `range`.
enum class LightType { Directional = 0, Point = 1 };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  ColorRGBA color = ColorRGBA::White();
  float intensity = 1;
  float range = 10;  // point lights only
  bool castShadows = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  int32_t renderSlot_ = -1;
};

}  // namespace hd
