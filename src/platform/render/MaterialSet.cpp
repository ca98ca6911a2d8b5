/*
 * Describes material entries to the type registry and, on waking, turns each entry into a Material
 * in the library of its world.
 */
#include "platform/render/MaterialSet.h"

#include "core/MaterialLibrary.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

// The strings are the keys scene data uses, so renaming one breaks the scenes that hold it.
HD_RECORD(MaterialEntry) {
  type.Field("name", &MaterialEntry::name)
      .Field("color", &MaterialEntry::color)
      .Field("emission", &MaterialEntry::emission)
      .Field("texture", &MaterialEntry::texture)
      .Field("transparent", &MaterialEntry::transparent);
}

HD_COMPONENT(MaterialSet, Component) { type.Field("materials", &MaterialSet::materials); }

void MaterialSet::Awake() {
  MaterialLibrary& library = MaterialLibrary::Of(world());
  for (const MaterialEntry& e : materials) {
    Material m(e.name, e.color);
    // Black emission is not set, leaving the material as its constructor made it.
    if (!(e.emission == ColorRGBA::Black())) m.SetColor(Material::EmissionColor, e.emission);
    m.mainTexture = e.texture;
    m.transparent = e.transparent;
    library.Add(std::move(m));  // the library keeps the first of a name; it warns only for another look
  }
}

}  // namespace hd
