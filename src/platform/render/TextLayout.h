#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ColorRGBA.h"
#include "core/RichText.h"
#include "core/TextLabel.h"

namespace hd {

class Font;

// One glyph placed on screen: its pen position on the baseline, in pixels
// with the origin at the bottom left, and the pixel size to draw it at.
struct PlacedGlyph {
  uint32_t codepoint = 0;
  float size = 0;
  float x = 0, y = 0;
  ColorRGBA color;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<float> lineWidths;  // pixels, one per line
  float height = 0;               // of all lines together
  void Clear() {
    glyphs.clear();
    lineWidths.clear();
    height = 0;
  }
};

// Lays styled runs out in a box (pixels, origin bottom-left): lines break at
// '\n' only, each line is aligned left, centred or right, and the block of
// lines is centred in the box's height. Run sizes and voffsets are in canvas
// units and `pixelScale` turns them into pixels; a run's voffset raises its
// glyphs off the baseline. Kerning applies between glyphs of one run.
void LayoutText(const std::vector<TextRun>& runs, TextAlignment alignment, float boxX, float boxY, float boxWidth,
                float boxHeight, float pixelScale, const Font& font, TextLayout& out);

// The next codepoint of UTF-8 text from `at` (moved past it); U+FFFD for a
// broken sequence.
uint32_t NextCodepoint(std::string_view text, size_t& at);

}  // namespace hd
