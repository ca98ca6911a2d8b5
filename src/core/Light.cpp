/*
 * Registers a light's scene fields and keeps the light in its world's RenderRegistry between
 * OnEnable and OnDisable. A light with no object, or whose object has no world, is left out.
 */
#include "core/Light.h"

#include "core/RenderRegistry.h"
#include "core/World.h"

namespace hd {

HD_ENUM(LightType, {"Directional", 0}, {"Point", 1});

HD_COMPONENT(Light, Component) {
  // "type" names the component itself in scene files.
  type.Field("lightType", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("castShadows", &Light::castShadows);
}

void Light::OnEnable() {
  if (World* w = object() ? object()->world() : nullptr) RenderRegistry::Of(*w).Add(*this);
}

void Light::OnDisable() {
  // Find may return null, and then there is nothing to remove.
  if (World* w = object() ? object()->world() : nullptr)
    if (RenderRegistry* r = RenderRegistry::Find(*w)) r->Remove(*this);
}

}  // namespace hd
