/*
 * Decodes UTF-8 and places glyphs in two passes. The first walks the runs with one pen, storing
 * each glyph at its offset from the start of its line while the lines gather width and height. The
 * second moves the glyphs to their place in the box, once all the sizes are known.
 */
#include "platform/render/TextLayout.h"

#include "platform/render/Font.h"

namespace hd {

// Needs i < s.size(). The lead byte gives the number of bytes to follow and the top bits, and each
// further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = 0;
  uint32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed, so the next call reads it as a start of its
    // own.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

void LayoutText(const std::vector<TextRun>& runs, TextAlignment alignment, float boxX, float boxY, float boxWidth,
                float boxHeight, float pixelScale, const Font& font, TextLayout& out) {
  out.Clear();
  struct Line {
    size_t first = 0;  // glyph range in out.glyphs
    float width = 0, ascent = 0, descent = 0, height = 0;
  };
  // Few lines per label; a small fixed set keeps the frame from allocating.
  constexpr size_t kMaxLines = 64;
  Line lines[kMaxLines];
  size_t lineCount = 1;
  float pen = 0;
  auto measure = [&](Line& line, float size) {
    line.ascent = Mathf::Max(line.ascent, font.Ascent(size));
    line.descent = Mathf::Min(line.descent, font.Descent(size));
    line.height = Mathf::Max(line.height, font.LineHeight(size));
  };
  for (const TextRun& run : runs) {
    const float size = run.size * pixelScale;
    if (size <= 0) continue;
    measure(lines[lineCount - 1], size);
    uint32_t previous = 0;
    for (size_t i = 0; i < run.text.size();) {
      const uint32_t cp = NextCodepoint(run.text, i);
      if (cp == '\n') {
        lines[lineCount - 1].width = pen;
        if (lineCount == kMaxLines) break;
        lines[lineCount].first = out.glyphs.size();
        // Measured at once, so that a line without glyphs still gets the height of the run that
        // opened it.
        measure(lines[lineCount], size);
        ++lineCount;
        pen = 0;
        previous = 0;
        continue;
      }
      if (previous) pen += font.Kerning(previous, cp, size);
      out.glyphs.push_back({cp, size, pen, run.voffset * pixelScale, run.color});
      pen += font.Advance(cp, size);
      previous = cp;
    }
  }
  lines[lineCount - 1].width = pen;

  // Place the lines: the block centred in the box, each line aligned.
  float total = 0;
  for (size_t l = 0; l < lineCount; ++l) total += lines[l].height;
  // Box at y 100, 50 high, with 30 of text: top is 140 and the block ends at 110, 10 from either
  // edge.
  float top = boxY + (boxHeight + total) * 0.5f;
  for (size_t l = 0; l < lineCount; ++l) {
    const Line& line = lines[l];
    const size_t end = l + 1 < lineCount ? lines[l + 1].first : out.glyphs.size();
    float x = boxX;
    if (alignment == TextAlignment::Center) x += (boxWidth - line.width) * 0.5f;
    if (alignment == TextAlignment::Right) x += boxWidth - line.width;
    // Half the line gap above the tallest ascender, half below the deepest descender.
    const float gap = line.height - (line.ascent - line.descent);
    // Descent is zero or below. Ascent 20, descent -5 and height 30 leave a gap of 5, so the
    // baseline is 22.5 under the top.
    const float baseline = top - gap * 0.5f - line.ascent;
    for (size_t g = line.first; g < end; ++g) {
      out.glyphs[g].x += x;
      out.glyphs[g].y += baseline;
    }
    out.lineWidths.push_back(line.width);
    top -= line.height;
  }
  out.height = total;
}

}  // namespace hd
