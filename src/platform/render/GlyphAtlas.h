#pragma once
#include <cstdint>
#include <unordered_map>

#include "platform/render/Gl.h"

namespace hd {

class Font;

// Where a rasterised glyph sits in the atlas, and its box in raster pixels
// from the pen (y down from the baseline).
struct AtlasGlyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float width = 0, height = 0, offsetX = 0, offsetY = 0;
  float rasterSize = 0;
};

// Glyph coverage in one texture, rasterised on first use. Glyphs are made
// at sizes from a fixed ladder and scaled to the size asked for, so a label
// growing in with its panel does not rasterise every size on the way.
class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;

  void Init(const Font& font);
  GLuint texture() const { return texture_.id(); }
  // Null for glyphs with nothing to draw (spaces).
  const AtlasGlyph* Get(uint32_t codepoint, float size);
  // The ladder size a glyph of `size` pixels is rasterised at.
  static float RasterSize(float size);

 private:
  bool Place(int w, int h, int& x, int& y);
  void Reset();

  const Font* font_ = nullptr;
  GlTexture texture_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;  // rasterSize == 0: nothing to draw
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace hd
