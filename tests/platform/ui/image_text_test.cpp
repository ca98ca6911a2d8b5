// Image fill amounts and the rich-text runs of labels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/RichText.h"
#include "core/TextLabel.h"
#include "core/UiImage.h"
#include "platform/ui/UiTestScene.h"

namespace hd {
namespace {

TEST(UiImageTest, FillAmountIsKeptWithinZeroToOne) {
  World world;
  auto* image = world.CreateObject("bar")->AddComponent<UiImage>();
  const struct {
    float given, kept;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    image->SetFillAmount(c.given);
    EXPECT_EQ(image->fillAmount, c.kept) << c.given;
  }
  // A fraction written straight into the field (energy / capacity, unclamped) draws clamped.
  image->fillAmount = 3;
  EXPECT_EQ(image->FillFraction(), 1.0f);
}

TEST(UiImageTest, FillDirectionChoosesTheKeptPart) {
  World world;
  auto* image = world.CreateObject("bar")->AddComponent<UiImage>();
  image->SetFillAmount(0.25f);
  const Rect full{0, 0, 200, 100};
  const struct {
    UiFillDirection direction;
    Rect kept;
  } cases[] = {
      {UiFillDirection::LeftToRight, {0, 0, 50, 100}},   {UiFillDirection::RightToLeft, {150, 0, 50, 100}},
      {UiFillDirection::BottomToTop, {0, 0, 200, 25}},   {UiFillDirection::TopToBottom, {0, 75, 200, 25}},
      {UiFillDirection::Radial, {0, 0, 200, 100}},
  };
  for (const auto& c : cases) {
    image->fillDirection = c.direction;
    EXPECT_EQ(image->FilledPart(full), c.kept) << static_cast<int>(c.direction);
  }

  UiTestScene scene;
  RectTransform* rt = scene.AddBox("loading bar", nullptr, {100, 200}, {400, 40});
  auto* bar = rt->object()->AddComponent<UiImage>();
  bar->SetFillAmount(0.5f);
  EXPECT_TRUE(SameRect(bar->FilledScreenRect(), {100, 200, 200, 40})) << ToString(bar->FilledScreenRect());
}

TEST(RichTextTest, TagsBecomeStyledRuns) {
  const ColorRGBA white = ColorRGBA::White();
  const ColorRGBA red{1, 0, 0, 1};
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"150 L", {{"150 L", white, 36, 0}}},
      // The upgrade price suffix: em of voffset is of the size in force where it opens.
      {"150 <voffset=-.15em><size=140%>$</size> </voffset>",
       {{"150 ", white, 36, 0}, {"$", white, 36 * 1.4f, -0.15f * 36}, {" ", white, 36, -0.15f * 36}}},
      {"<color=#FF0000>3</color>/5", {{"3", red, 36, 0}, {"/5", white, 36, 0}}},
      {"<color=yellow> [Analysis Event]</color>", {{" [Analysis Event]", {1, 0.92f, 0.016f, 1}, 36, 0}}},
      {"<COLOR=Red>x</Color>", {{"x", red, 36, 0}}},
      {"<color=#0F0>g</color>", {{"g", {0, 1, 0, 1}, 36, 0}}},
      {"<size=50%>a<color=#00FF0080>b</color>c</size>",
       {{"a", white, 18, 0}, {"b", {0, 1, 0, 128.0f / 255}, 18, 0}, {"c", white, 18, 0}}},
      {"<size=24>x</size><size=2em>y", {{"x", white, 24, 0}, {"y", white, 72, 0}}},
      {"<voffset=4>up", {{"up", white, 36, 4}}},
      // Closing an outer tag ends the inner one too.
      {"<color=red><size=200%>a</color>b", {{"a", red, 72, 0}, {"b", white, 36, 0}}},
      // Unclosed: lasts to the end.
      {"<color=red>abc", {{"abc", red, 36, 0}}},
      // Shown as text: unknown tags, values that do not read, stray '<'.
      {"<b>bold</b>", {{"<b>bold</b>", white, 36, 0}}},
      {"<size=big>x", {{"<size=big>x", white, 36, 0}}},
      {"<color=nope>x", {{"<color=nope>x", white, 36, 0}}},
      {"1 < 2", {{"1 < 2", white, 36, 0}}},
      {"<<color=red>x", {{"<", white, 36, 0}, {"x", red, 36, 0}}},
      // A closing tag with nothing open is dropped.
      {"a</color>b", {{"ab", white, 36, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<TextRun> runs = ParseRichText(c.text, white, 36);
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
      EXPECT_NEAR(runs[i].size, c.runs[i].size, 1e-4f) << c.text;
      EXPECT_NEAR(runs[i].voffset, c.runs[i].voffset, 1e-4f) << c.text;
      EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-3f) << c.text;
      EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-3f) << c.text;
      EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-3f) << c.text;
    }
  }
}

TEST(TextLabelTest, RunsFollowTextColourAndTheRichTextSwitch) {
  World world;
  auto* label = world.CreateObject("price")->AddComponent<TextLabel>();
  EXPECT_FALSE(label->raycastTarget);
  label->SetText("12 <size=140%>$</size>");
  EXPECT_EQ(label->PlainText(), "12 $");
  ASSERT_EQ(label->Runs().size(), 2u);
  EXPECT_EQ(label->Runs()[0].color, ColorRGBA::White());

  // A colour fade rewrites the label's colour every frame; untagged runs follow it.
  label->SetColor({0, 0, 1, 0.5f});
  EXPECT_EQ(label->Runs()[0].color, (ColorRGBA{0, 0, 1, 0.5f}));
  label->text = "7/5";
  ASSERT_EQ(label->Runs().size(), 1u);
  EXPECT_EQ(label->Runs()[0].text, "7/5");

  label->richText = false;
  label->SetText("<b>as is</b>");
  EXPECT_EQ(label->PlainText(), "<b>as is</b>");
  ASSERT_EQ(label->Runs().size(), 1u);
  EXPECT_EQ(label->Runs()[0].text, "<b>as is</b>");
}

}  // namespace
}  // namespace hd

namespace hd {
namespace {

// A 96-pixel picture with 32-pixel corners, drawn at sizes from roomy to
// too small for two corners: the corners keep their size (times the slice
// scale) while the rectangle can hold them, the middle takes the rest, and
// the picture is always cut at its own 32 pixels.
TEST(UiImageTest, NineSliceKeepsItsCornersAtEverySize) {
  World world;
  auto* image = world.CreateObject("panel")->AddComponent<UiImage>();
  image->sliceBorder = 32;
  const struct {
    Rect rect;
    float scale;
    float cornerX, cornerY;  // drawn corner size
  } cases[] = {
      {{0, 0, 600, 400}, 1, 32, 32},     // roomy
      {{-50, 10, 100, 64}, 1, 32, 32},   // exactly two corners high
      {{0, 0, 300, 40}, 1, 32, 20},      // too low: corners shrink to half the height
      {{0, 0, 300, 200}, 1.5f, 48, 48},  // scaled corners
      {{0, 0, 20, 500}, 2, 10, 64},      // too narrow, scaled
  };
  for (const auto& c : cases) {
    NineSlice s;
    ASSERT_TRUE(image->Slice(c.rect, {96, 96}, s)) << c.rect.width;
    image->sliceScale = c.scale;
    ASSERT_TRUE(image->Slice(c.rect, {96, 96}, s));
    EXPECT_FLOAT_EQ(s.x[0], c.rect.x);
    EXPECT_FLOAT_EQ(s.x[1] - s.x[0], c.cornerX) << c.rect.width << "x" << c.rect.height;
    EXPECT_FLOAT_EQ(s.x[3] - s.x[2], c.cornerX);
    EXPECT_FLOAT_EQ(s.x[3], c.rect.x + c.rect.width);
    EXPECT_FLOAT_EQ(s.y[1] - s.y[0], c.cornerY) << c.rect.width << "x" << c.rect.height;
    EXPECT_FLOAT_EQ(s.y[3] - s.y[2], c.cornerY);
    EXPECT_FLOAT_EQ(s.y[3], c.rect.y + c.rect.height);
    // The picture's cuts: a third in from each side, rows counted from the top.
    EXPECT_FLOAT_EQ(s.u[1], 1.0f / 3);
    EXPECT_FLOAT_EQ(s.u[2], 2.0f / 3);
    EXPECT_FLOAT_EQ(s.v[0], 1);
    EXPECT_FLOAT_EQ(s.v[1], 2.0f / 3);
    EXPECT_FLOAT_EQ(s.v[3], 0);
    image->sliceScale = 1;
  }
  // Not sliced: no border, or a picture too small to cut.
  NineSlice s;
  EXPECT_FALSE(image->Slice({0, 0, 100, 100}, {48, 96}, s));
  image->sliceBorder = 0;
  EXPECT_FALSE(image->Slice({0, 0, 100, 100}, {96, 96}, s));
  // At 0 the picture's own border serves; below 0 the image is never sliced.
  ASSERT_TRUE(image->Slice({0, 0, 100, 100}, {96, 96}, s, 40));
  EXPECT_FLOAT_EQ(s.x[1], 40);
  image->sliceBorder = -1;
  EXPECT_FALSE(image->Slice({0, 0, 100, 100}, {96, 96}, s, 40));
}

}  // namespace
}  // namespace hd
