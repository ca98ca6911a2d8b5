/*
 * Registers the outline's scene fields and keeps the component in its world's RenderRegistry
 * between OnEnable and OnDisable.
 */
#include "core/OutlineHighlight.h"

#include "core/RenderRegistry.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(OutlineHighlight, Component) {
  type.Field("color", &OutlineHighlight::color).Field("width", &OutlineHighlight::width);
}

void OutlineHighlight::OnEnable() {
  if (World* w = object() ? object()->world() : nullptr) RenderRegistry::Of(*w).Add(*this);
}

void OutlineHighlight::OnDisable() {
  // Find may return null, and then there is nothing to remove.
  if (World* w = object() ? object()->world() : nullptr)
    if (RenderRegistry* r = RenderRegistry::Find(*w)) r->Remove(*this);
}

}  // namespace hd
