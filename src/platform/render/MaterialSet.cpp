#include "platform/render/MaterialSet.h"

#include "core/MaterialLibrary.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

HD_RECORD(MaterialEntry) {
  type.Field("name", &MaterialEntry::name)
      .Field("color", &MaterialEntry::color)
      .Field("emission", &MaterialEntry::emission)
      .Field("texture", &MaterialEntry::texture)
      .Field("transparent", &MaterialEntry::transparent);
}

HD_COMPONENT(MaterialSet, Component) { type.Field("materials", &MaterialSet::materials); }

namespace {

// Whether a library material is what the entry would make.
bool Matches(const Material& m, const MaterialEntry& e) {
  return m.color == e.color && m.GetColor(Material::EmissionColor) == e.emission && m.mainTexture == e.texture &&
         m.transparent == e.transparent;
}

}  // namespace

void MaterialSet::Awake() {
  MaterialLibrary& library = MaterialLibrary::Of(world());
  for (const MaterialEntry& e : materials) {
    // Every level brings the same sets again: an unchanged material is already there.
    if (auto existing = library.Find(e.name); existing && Matches(*existing, e)) continue;
    Material m(e.name, e.color);
    if (!(e.emission == ColorRGBA::Black())) m.SetColor(Material::EmissionColor, e.emission);
    m.mainTexture = e.texture;
    m.transparent = e.transparent;
    library.Add(std::move(m));  // a name taken by another material keeps its first one (the library warns)
  }
}

}  // namespace hd
