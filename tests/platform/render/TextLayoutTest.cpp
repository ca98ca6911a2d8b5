// Laying out a rich-text line with the game's font: runs keep their colours
// and sizes, lines align in their box.
#include <gtest/gtest.h>

#include <memory>

#include "core/RichText.h"
#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"

namespace hd::test {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font = Font::Load(DefaultFontPath(), error);
    if (!font) GTEST_SKIP() << error;
  }
  // Left edge of the first glyph's pen and right edge of the last one's advance.
  std::pair<float, float> Extent(const TextLayout& l) const {
    const PlacedGlyph& last = l.glyphs.back();
    return {l.glyphs.front().x, last.x + font->Advance(last.codepoint, last.size)};
  }
  std::unique_ptr<Font> font;
  TextLayout layout;
};

TEST_F(TextLayoutTest, RunsKeepTheirColourAndSizeAlongOneBaseline) {
  const auto runs = ParseRichText("Cash <color=#FFD700>1,250</color> <size=50%>gems</size>", ColorRGBA::White(), 40);
  LayoutText(runs, TextAlignment::Left, 0, 0, 1000, 100, 1, *font, layout);
  ASSERT_EQ(layout.glyphs.size(), 15u);  // "Cash 1,250 gems"
  const ColorRGBA gold = ColorRGBA::FromHex("#FFD700");
  for (size_t i = 0; i < layout.glyphs.size(); ++i) {
    const PlacedGlyph& g = layout.glyphs[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(g.color, (i >= 5 && i < 10) ? gold : ColorRGBA::White());
    EXPECT_FLOAT_EQ(g.size, i >= 11 ? 20.0f : 40.0f);
    EXPECT_FLOAT_EQ(g.y, layout.glyphs[0].y);  // one line, one baseline
    if (i > 0) {
      EXPECT_GT(g.x, layout.glyphs[i - 1].x);
    }
  }
  // The small run advances at half the size's rate.
  EXPECT_NEAR(layout.glyphs[12].x - layout.glyphs[11].x, font->Advance('g', 20), 0.5f);
  EXPECT_NEAR(font->Advance('g', 20) * 2, font->Advance('g', 40), 0.01f);
  EXPECT_EQ(layout.lineWidths.size(), 1u);
  EXPECT_NEAR(layout.lineWidths[0], Extent(layout).second - Extent(layout).first, 0.01f);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLineInItsBox) {
  const auto runs = ParseRichText("Dig!", ColorRGBA::White(), 30);
  const float boxX = 100, boxWidth = 400;
  for (TextAlignment a : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
    SCOPED_TRACE(static_cast<int>(a));
    LayoutText(runs, a, boxX, 50, boxWidth, 60, 1, *font, layout);
    const auto [left, right] = Extent(layout);
    switch (a) {
      case TextAlignment::Left: EXPECT_FLOAT_EQ(left, boxX); break;
      case TextAlignment::Center: EXPECT_NEAR(left - boxX, boxX + boxWidth - right, 0.01f); break;
      case TextAlignment::Right: EXPECT_NEAR(right, boxX + boxWidth, 0.01f); break;
    }
  }
}

TEST_F(TextLayoutTest, LinesStackDownAndTheBlockIsCentredInTheBoxHeight) {
  const auto runs = ParseRichText("one\ntwo", ColorRGBA::White(), 20);
  LayoutText(runs, TextAlignment::Left, 0, 0, 200, 200, 2, *font, layout);  // 2 pixels per unit
  ASSERT_EQ(layout.glyphs.size(), 6u);
  const float line = font->LineHeight(40);
  EXPECT_NEAR(layout.glyphs[0].y - layout.glyphs[3].y, line, 0.01f);
  EXPECT_FLOAT_EQ(layout.glyphs[3].x, 0);  // the second line starts at the left again
  EXPECT_NEAR(layout.height, 2 * line, 0.01f);
  // Half the spare height above the first line's top, half below the last's bottom.
  const float top = layout.glyphs[0].y + font->Ascent(40) + (line - font->Ascent(40) + font->Descent(40)) / 2;
  EXPECT_NEAR(200 - top, top - 2 * line, 0.01f);
}

TEST_F(TextLayoutTest, VoffsetRaisesARunByItsOwnSize) {
  const auto runs = ParseRichText("x<voffset=0.5em>2</voffset>", ColorRGBA::White(), 30);
  LayoutText(runs, TextAlignment::Left, 0, 0, 200, 60, 1, *font, layout);
  ASSERT_EQ(layout.glyphs.size(), 2u);
  EXPECT_NEAR(layout.glyphs[1].y - layout.glyphs[0].y, 15, 0.01f);
}

TEST(Utf8, CodepointsAndBrokenSequences) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA6\x96\xC3";  // a, e-acute, euro, a dinosaur, a cut-off byte
  size_t at = 0;
  std::vector<uint32_t> got;
  while (at < text.size()) got.push_back(NextCodepoint(text, at));
  EXPECT_EQ(got, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F996, 0xFFFD}));
}

}  // namespace
}  // namespace hd::test
