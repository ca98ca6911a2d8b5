// The screen helpers: rectangles fitted to the safe area, and loading dots.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/RectTransform.h"
#include "core/SceneObject.h"
#include "core/TextLabel.h"
#include "core/UiCanvas.h"
#include "core/World.h"
#include "util/DotsAnimation.h"
#include "util/SafeAreaManager.h"

namespace hd {
namespace {

bool Near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f; }

TEST(SafeAreaTest, AnchorsAreTheSafeAreaAsFractionsOfTheCanvas) {
  const struct {
    Vec2 screen;
    ScreenRect safe;
    Vec2 min, max;
  } cases[] = {
      // A tall phone with a notch at the top and a bar at the bottom.
      {{1080, 2340}, {0, 80, 1080, 2180}, {0, 80 / 2340.f}, {1, 2260 / 2340.f}},
      // The same phone on its side: the notch on the left.
      {{2340, 1080}, {100, 0, 2140, 1080}, {100 / 2340.f, 0}, {2240 / 2340.f, 1}},
      {{1280, 720}, {0, 0, 1280, 720}, {0, 0}, {1, 1}},  // no notch: the whole screen
  };
  for (const auto& c : cases) {
    World world;
    world.SetScreenSize(c.screen);
    world.safeArea = c.safe;
    SceneObject* root = world.CreateObject("HUD");
    root->SetActive(false);
    auto* canvas = root->AddComponent<UiCanvas>();
    auto* fit = root->AddComponent<SafeAreaManager>();
    fit->canvas = canvas;
    std::vector<RectTransform*> rects;
    for (int i = 0; i < 2; ++i) {
      auto* r = world.CreateObject("Safe", root)->AddComponent<RectTransform>();
      rects.push_back(r);
      fit->safeAreaTransforms.push_back(r);
    }
    fit->safeAreaTransforms.push_back(nullptr);  // skipped
    root->SetActive(true);
    world.Tick(1 / 60.f);
    for (RectTransform* r : rects) {
      EXPECT_TRUE(Near(r->anchorMin, c.min)) << c.screen.x << ": " << r->anchorMin.x << ", " << r->anchorMin.y;
      EXPECT_TRUE(Near(r->anchorMax, c.max)) << c.screen.x << ": " << r->anchorMax.x << ", " << r->anchorMax.y;
    }
    // Once, when the scene starts: a later change is not followed.
    world.safeArea = {0, 0, 10, 10};
    world.Tick(1 / 60.f);
    EXPECT_TRUE(Near(rects[0]->anchorMax, c.max));
  }
}

TEST(SafeAreaTest, ACanvasOfNoSizeLeavesTheAnchorsAlone) {
  World world;
  world.SetScreenSize({0, 0});
  auto* r = world.CreateObject("Safe")->AddComponent<RectTransform>();
  r->SetAnchors({0.1f, 0.2f}, {0.3f, 0.4f});
  auto* fit = world.CreateObject("Fit")->AddComponent<SafeAreaManager>();
  fit->safeAreaTransforms = {r};
  world.Tick(1 / 60.f);
  EXPECT_TRUE(Near(r->anchorMin, {0.1f, 0.2f}));
  EXPECT_TRUE(Near(r->anchorMax, {0.3f, 0.4f}));
}

class DotsTest : public ::testing::Test {
 protected:
  DotsTest() {
    holder = world.CreateObject("Loading");
    holder->SetActive(false);
    label = world.CreateObject("Dots", holder)->AddComponent<TextLabel>();
    label->text = "stale";
    dots = holder->AddComponent<DotsAnimation>();
    dots->dotsText = label;
    dots->speed = 0.75f;  // not a duration the wait-cache test counts on being new
  }
  // The label at each of n frames of 0.375 s (two a tick).
  std::vector<std::string> Shown(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      world.Tick(0.375f);
      out.push_back(label->text);
    }
    return out;
  }
  World world;
  SceneObject* holder = nullptr;
  TextLabel* label = nullptr;
  DotsAnimation* dots = nullptr;
};

TEST_F(DotsTest, DotsGrowToTheCountThenOneEmptyTickThenStartOver) {
  holder->SetActive(true);
  EXPECT_EQ(label->text, ".");  // the first tick at once, on an emptied label
  const std::vector<std::string> expected = {".", "..", "..", "...", "...", "", "", ".", ".", ".."};
  EXPECT_EQ(Shown(10), expected);
  EXPECT_EQ(dots->curDots, 2);
}

TEST_F(DotsTest, SwitchingOffAndOnStartsOverFromAnEmptyLabel) {
  holder->SetActive(true);
  Shown(4);
  EXPECT_EQ(label->text, "...");
  holder->SetActive(false);
  Shown(4);
  EXPECT_EQ(label->text, "...");  // stopped while off
  holder->SetActive(true);
  EXPECT_EQ(label->text, ".");
  EXPECT_EQ(dots->curDots, 1);
  EXPECT_EQ(Shown(2), (std::vector<std::string>{".", ".."}));
}

TEST_F(DotsTest, ASpeedOfNoTimeTicksOnceAFrame) {
  for (float speed : {0.0f, -1.0f}) {
    dots->speed = speed;
    holder->SetActive(true);  // would tick without end if each tick were due at once
    EXPECT_EQ(Shown(4), (std::vector<std::string>{"..", "...", "", "."}));
    holder->SetActive(false);
  }
}

TEST_F(DotsTest, ACountOfTwoAndAMissingLabel) {
  dots->dotsCount = 2;
  holder->SetActive(true);
  EXPECT_EQ(Shown(6), (std::vector<std::string>{".", "..", "..", "", "", "."}));
  dots->dotsText = nullptr;
  Shown(3);  // ticks on without a label to write
  EXPECT_EQ(dots->curDots, 2);
}

}  // namespace
}  // namespace hd
