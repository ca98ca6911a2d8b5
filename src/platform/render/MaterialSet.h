#pragma once
#include <string>
#include <vector>

#include "core/ColorRGBA.h"
#include "core/Component.h"

namespace hd {

// One shared material as scene data writes it.
struct MaterialEntry {
  std::string name;
  ColorRGBA color = ColorRGBA::White();
  ColorRGBA emission = ColorRGBA::Black();  // "_EmissionColor"; black glows not at all
  std::string texture;                      // content path, or none
  bool transparent = false;
};

// Puts a scene's materials into the world's MaterialLibrary when it wakes,
// so scene files can name the colours their renderers use. Put it first in
// the file: renderers look their material up the first time they draw or
// are asked for it.
class MaterialSet : public Component {
 public:
  std::vector<MaterialEntry> materials;

  void Awake() override;
};

}  // namespace hd
