/*
 * Keeps glyph coverage packed in one single-channel texture and hands out the rectangle of each
 * glyph. Get rounds the size to a rung of the ladder, looks up codepoint and rung in a map, and on
 * a miss rasterises, places and uploads the glyph. Place fills horizontal shelves one after
 * another; when none is left the whole atlas is emptied and filled anew. Init must run first with
 * the GL context current, and the font must outlive the atlas, which keeps only its address.
 */
#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/Log.h"
#include "platform/render/Font.h"

namespace hd {
namespace {

constexpr float kLadder[] = {8, 10, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 56, 64, 72, 80, 96, 112, 128, 160, 192};
constexpr int kPad = 1;

// Takes the first rung not below the size, so glyphs are scaled down rather than up: 15 gives
// index 4, which is 16. Sizes above 192 get the last rung.
int LadderIndex(float size) {
  for (int i = 0; i < static_cast<int>(std::size(kLadder)); ++i)
    if (kLadder[i] >= size) return i;
  return static_cast<int>(std::size(kLadder)) - 1;
}

}  // namespace

float GlyphAtlas::RasterSize(float size) { return kLadder[LadderIndex(size)]; }

void GlyphAtlas::Init(const Font& font) {
  font_ = &font;
  texture_ = MakeGlTexture();
  glBindTexture(GL_TEXTURE_2D, texture_.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  Reset();
}

void GlyphAtlas::Reset() {
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  // Cleared so that the padding around every glyph reads as empty.
  std::vector<uint8_t> zero(static_cast<size_t>(kSize) * kSize, 0);
  glBindTexture(GL_TEXTURE_2D, texture_.id());
  // Rows are tightly packed bytes; the default alignment of 4 would misread widths that are not a
  // multiple of it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RED, GL_UNSIGNED_BYTE, zero.data());
}

// Reserves a box and the padding before it. On an empty atlas two 10 x 12 glyphs land at (1, 1)
// and (12, 1), and the shelf is then 13 high.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (w + kPad > kSize || h + kPad > kSize) return false;
  if (shelfX_ + w + kPad > kSize) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPad > kSize) return false;
  x = shelfX_ + kPad;
  y = shelfY_ + kPad;
  shelfX_ += w + kPad;
  shelfHeight_ = std::max(shelfHeight_, h + kPad);
  return true;
}

const AtlasGlyph* GlyphAtlas::Get(uint32_t codepoint, float size) {
  if (!font_) return nullptr;
  const int rung = LadderIndex(size);
  // The 24 rungs fit in the low 8 bits, so no two pairs share a key.
  const uint64_t key = (static_cast<uint64_t>(codepoint) << 8) | static_cast<uint64_t>(rung);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.rasterSize > 0 ? &it->second : nullptr;

  const float raster = kLadder[rung];
  const GlyphBitmap bitmap = font_->Rasterize(codepoint, raster);
  AtlasGlyph g;
  if (bitmap.width > 0) {
    int x = 0, y = 0;
    if (!Place(bitmap.width, bitmap.height, x, y)) {
      // Full: start over. The glyphs of this frame are rasterised again.
      Log::Info("glyph atlas full; starting it over");
      // This also empties the map: pointers and rectangles that Get returned earlier are no longer
      // valid.
      Reset();
      if (!Place(bitmap.width, bitmap.height, x, y)) return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                    bitmap.coverage.data());
    const float inv = 1.0f / kSize;
    g = {x * inv, y * inv, (x + bitmap.width) * inv, (y + bitmap.height) * inv, static_cast<float>(bitmap.width),
         static_cast<float>(bitmap.height), static_cast<float>(bitmap.offsetX), static_cast<float>(bitmap.offsetY),
         raster};
  }
  // Glyphs without pixels are stored too, with rasterSize 0, so a space is rasterised only once
  // between resets.
  auto [it, added] = glyphs_.emplace(key, g);
  (void)added;
  return it->second.rasterSize > 0 ? &it->second : nullptr;
}

}  // namespace hd
