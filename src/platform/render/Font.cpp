/*
 * Reads a TrueType file through stb_truetype and answers questions about its glyphs. Load keeps
 * the file's bytes and the parsed info together in Impl, and the other methods only read from
 * them. Metrics stay in font units until a call multiplies them by Scale for the wanted size, so
 * one Font serves every size.
 */
#include "platform/render/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace hd {

// stb_truetype keeps a pointer into `data` rather than a copy, so the bytes must stay unchanged
// for as long as `info` is used.
struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
};

std::string DefaultFontPath() { return std::string(HD_FONT_DIR) + "/DejaVuSans-Bold.ttf"; }

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the font (is fonts-dejavu-core installed?)";
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font);
  font->impl_ = std::make_unique<Impl>();
  Impl& f = *font->impl_;
  f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = stbtt_GetFontOffsetForIndex(f.data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f.info, f.data.data(), offset)) {
    error = path + ": not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
  return font;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

// Pixels per font unit: with 2048 units to the em, size 36 gives 36/2048, and an advance of 1024
// units becomes 18 pixels.
float Font::Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, size); }

float Font::Advance(uint32_t codepoint, float size) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
  return static_cast<float>(advance) * Scale(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
         Scale(size);
}

float Font::Ascent(float size) const { return static_cast<float>(impl_->ascent) * Scale(size); }
float Font::Descent(float size) const { return static_cast<float>(impl_->descent) * Scale(size); }
float Font::LineHeight(float size) const {
  // Descent is negative, so subtracting it adds: 1900 - (-500) + 0 is 2400 units.
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * Scale(size);
}

bool Font::HasGlyph(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

GlyphBitmap Font::Rasterize(uint32_t codepoint, float size) const {
  GlyphBitmap g;
  const float s = Scale(size);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codepoint), s, s, &x0, &y0, &x1, &y1);
  g.width = x1 - x0;
  g.height = y1 - y0;
  g.offsetX = x0;
  g.offsetY = y0;
  // A space has no outline and so an empty box: it returns with no coverage, though Advance still
  // moves the pen.
  if (g.width <= 0 || g.height <= 0) {
    g.width = g.height = 0;
    return g;
  }
  g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
  stbtt_MakeCodepointBitmap(&impl_->info, g.coverage.data(), g.width, g.height, g.width, s, s,
                            static_cast<int>(codepoint));
  return g;
}

}  // namespace hd
