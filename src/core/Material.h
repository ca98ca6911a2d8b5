#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ColorRGBA.h"

namespace hd {

// How a surface is drawn: a main colour and named colour properties.
// Renderers hold materials through shared_ptr, so one material is shared by
// every renderer that names it (see MeshRenderer::material() for a private copy).
class Material {
 public:
  // The property names the game sets; "_Color" is the main colour itself.
  static constexpr std::string_view MainColor = "_Color";
  static constexpr std::string_view EmissionColor = "_EmissionColor";

  explicit Material(std::string name = "Default", ColorRGBA color = ColorRGBA::White())
      : name(std::move(name)), color(color) {}

  std::string name;
  ColorRGBA color;           // the main colour ("_Color")
  std::string mainTexture;   // content path; empty draws the plain colour
  bool transparent = false;  // blended with the colour's alpha (faded looks)

  void SetColor(std::string_view property, const ColorRGBA& value);
  // An unset property reads as black: no emission unless one is given.
  ColorRGBA GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;
  // Every named colour other than the main one, in the order first set.
  const std::vector<std::pair<std::string, ColorRGBA>>& colorProperties() const { return colors_; }

 private:
  std::vector<std::pair<std::string, ColorRGBA>> colors_;
};

}  // namespace hd
