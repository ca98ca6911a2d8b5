#include "core/Material.h"

namespace hd {

void Material::SetColor(std::string_view property, const ColorRGBA& value) {
  if (property == MainColor) {
    color = value;
    return;
  }
  // A handful of properties per material: a flat list beats a map, and
  // setting a known one every frame allocates nothing.
  for (auto& [key, c] : colors_)
    if (key == property) {
      c = value;
      return;
    }
  colors_.emplace_back(std::string(property), value);
}

ColorRGBA Material::GetColor(std::string_view property) const {
  if (property == MainColor) return color;
  for (const auto& [key, c] : colors_)
    if (key == property) return c;
  return ColorRGBA::Black();
}

bool Material::HasColor(std::string_view property) const {
  if (property == MainColor) return true;
  for (const auto& entry : colors_)
    if (entry.first == property) return true;
  return false;
}

}  // namespace hd
