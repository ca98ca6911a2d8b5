#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hd {

// Sizes of one glyph rasterised at a pixel size: the bitmap's size and where
// its top-left corner sits from the pen (y down from the baseline).
struct GlyphBitmap {
  int width = 0, height = 0;
  int offsetX = 0, offsetY = 0;
  std::vector<uint8_t> coverage;  // width * height, 0..255
};

// A TrueType font read whole into memory. Sizes are em sizes in pixels
// (a "36" label's em square is 36 pixels high).
class Font {
 public:
  static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
  ~Font();

  float Advance(uint32_t codepoint, float size) const;
  float Kerning(uint32_t left, uint32_t right, float size) const;
  float Ascent(float size) const;   // above the baseline, positive
  float Descent(float size) const;  // below the baseline, negative
  float LineHeight(float size) const;
  bool HasGlyph(uint32_t codepoint) const;
  GlyphBitmap Rasterize(uint32_t codepoint, float size) const;

 private:
  Font() = default;
  float Scale(float size) const;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The text font: DejaVu Sans from fonts-dejavu-core.
std::string DefaultFontPath();

}  // namespace hd
