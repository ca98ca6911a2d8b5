/*
 * Switches a list of mesh renderers between two named materials, remembering the current state so
 * that repeated calls cost nothing.
 */
#include "util/FadebleObject.h"

#include "core/MeshRenderer.h"
#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(FadebleObject, Behaviour) {
  type.Field("meshRenderers", &FadebleObject::meshRenderers)
      .Field("normalMaterial", &FadebleObject::normalMaterial)
      .Field("fadedMaterial", &FadebleObject::fadedMaterial)
      .Field("isFaded", &FadebleObject::isFaded)
      .Method("FadeObjects", &FadebleObject::FadeObjects);
}

void FadebleObject::FadeObjects(bool value) {
  // isFaded is also a registered field, so a value loaded as true counts as already applied:
  // FadeObjects(true) then changes no material.
  if (isFaded == value) return;
  const std::string& material = value ? fadedMaterial : normalMaterial;
  for (const Ref<MeshRenderer>& ref : meshRenderers)
    if (MeshRenderer* renderer = ref.Get()) renderer->SetSharedMaterialByName(material);
  isFaded = value;
}

}  // namespace hd
