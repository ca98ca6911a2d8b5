// Canvas scale factors and rectangle layout from anchors, on more than one screen.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/UiImage.h"
#include "core/UiRaycast.h"
#include "platform/ui/UiTestScene.h"

namespace hd {
namespace {

TEST(UiCanvasTest, ScaleFactorFollowsTheScreenAndTheMatch) {
  struct Case {
    UiScaleMode mode;
    Vec2 screen;
    float match;
    float expected;
  };
  // Reference 1080 x 1920.
  const Case cases[] = {
      {UiScaleMode::ScaleWithScreenSize, {1080, 1920}, 0.5f, 1},
      {UiScaleMode::ScaleWithScreenSize, {540, 1170}, 0, 0.5f},
      {UiScaleMode::ScaleWithScreenSize, {2160, 1920}, 0, 2},
      {UiScaleMode::ScaleWithScreenSize, {2160, 1920}, 1, 1},
      {UiScaleMode::ScaleWithScreenSize, {2160, 1920}, 0.5f, std::sqrt(2.0f)},
      {UiScaleMode::ScaleWithScreenSize, {0, 0}, 0.5f, 1},  // no screen yet: no collapse to a point
      {UiScaleMode::ConstantPixelSize, {2160, 1920}, 0, 1.5f},
  };
  for (const Case& c : cases) {
    UiTestScene scene(c.screen);
    scene.canvas->scaleMode = c.mode;
    scene.canvas->matchWidthOrHeight = c.match;
    scene.canvas->constantScaleFactor = 1.5f;
    EXPECT_NEAR(scene.canvas->ScaleFactor(), c.expected, 1e-4f) << c.screen.x << " x " << c.screen.y;
  }
}

// One layout seen on a screen at the reference resolution and on a half-size,
// taller one (scale 0.5, canvas 1080 x 2340 units).
TEST(RectTransformTest, AnchorsPlaceRectanglesOnTwoScreens) {
  struct Case {
    const char* name;
    RectLayout layout;
    int parent;  // index of an earlier case, or -1 for the canvas
    float scale;
    ScreenRect onReference;
    ScreenRect onHalfTall;
  };
  const std::vector<Case> cases = {
      {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, -1, 1,
       {440, 910, 200, 100}, {220, 560, 100, 50}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}}, -1, 1,
       {960, 1800, 100, 100}, {480, 1110, 50, 50}},
      {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, -1, 1,
       {20, 20, 1040, 1880}, {10, 10, 520, 1150}},
      {"bottom bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 150}}, -1, 1,
       {0, 30, 1080, 150}, {0, 15, 540, 75}},
      {"top-left inside the stretched one", {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}}, 2, 1,
       {30, 1840, 100, 50}, {15, 1130, 50, 25}},
      {"centred, scaled 2", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, -1, 2,
       {340, 860, 400, 200}, {170, 535, 200, 100}},
      {"margins larger than the parent", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2000, -40}}, -1, 1,
       {540, 20, 0, 1880}, {270, 10, 0, 1150}},
  };
  UiTestScene scene({1080, 1920});
  std::vector<RectTransform*> rects;
  for (const Case& c : cases) {
    SceneObject* parent = c.parent >= 0 ? rects[static_cast<size_t>(c.parent)]->object() : nullptr;
    rects.push_back(scene.AddRect(c.name, parent, c.layout));
    rects.back()->object()->SetLocalScale({c.scale, c.scale, 1});
  }
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_TRUE(SameRect(rects[i]->GetScreenRect(), cases[i].onReference))
        << cases[i].name << ": " << ToString(rects[i]->GetScreenRect());

  scene.world.SetScreenSize({540, 1170});
  scene.Frame();
  for (size_t i = 0; i < cases.size(); ++i) {
    const ScreenRect r = rects[i]->GetScreenRect();
    EXPECT_TRUE(SameRect(r, cases[i].onHalfTall)) << cases[i].name << ": " << ToString(r);
    // The anchored position is the layout's; the object's world position is
    // its pivot in pixels, kept in step every frame.
    EXPECT_EQ(rects[i]->anchoredPosition, cases[i].layout.anchoredPosition) << cases[i].name;
    const Vec3 world = rects[i]->object()->position();
    const Vec2 pivot = rects[i]->ScreenPosition();
    EXPECT_NEAR(world.x, pivot.x, 1e-3f) << cases[i].name;
    EXPECT_NEAR(world.y, pivot.y, 1e-3f) << cases[i].name;
  }
}

TEST(RectTransformTest, SafeAreaAnchorsFitTheRectangleToTheSafeArea) {
  UiTestScene scene({1080, 2340});
  RectTransform* area = scene.AddRect("safe", nullptr, {{0, 80.0f / 2340}, {1, 2260.0f / 2340}, {0.5f, 0.5f}, {}, {0, 0}});
  EXPECT_TRUE(SameRect(area->GetScreenRect(), {0, 80, 1080, 2180}, 0.01f)) << ToString(area->GetScreenRect());
}

TEST(RectTransformTest, MovingTheObjectMovesTheRectangleAndAnchoredPositionWinsWhenSet) {
  UiTestScene scene({540, 960});  // scale 0.5
  RectTransform* icon = scene.AddBox("icon", nullptr, {100, 100}, {50, 50});
  scene.Frame();
  EXPECT_TRUE(SameRect(icon->GetScreenRect(), {50, 50, 25, 25})) << ToString(icon->GetScreenRect());

  // A flying unit is moved by world position, in pixels.
  icon->object()->SetPosition({200, 300, 0});
  EXPECT_TRUE(SameRect(icon->GetScreenRect(), {200, 300, 25, 25})) << ToString(icon->GetScreenRect());
  scene.Frame();
  EXPECT_NEAR(icon->anchoredPosition.x, 400, 1e-3f);
  EXPECT_NEAR(icon->anchoredPosition.y, 600, 1e-3f);

  // The stick's knob is placed by anchored position; the object follows.
  icon->anchoredPosition = {10, 20};
  EXPECT_TRUE(SameRect(icon->GetScreenRect(), {5, 10, 25, 25})) << ToString(icon->GetScreenRect());
  scene.Frame();
  EXPECT_NEAR(icon->object()->position().x, 5, 1e-3f);
  EXPECT_NEAR(icon->object()->position().y, 10, 1e-3f);
}

TEST(RectTransformTest, WorldSpaceCanvasStaysOnItsObjectAndTakesNoTouch) {
  UiTestScene scene({1080, 1920});
  SceneObject* gate = scene.world.CreateObject("gate");
  gate->SetPosition({10, 0, 5});
  SceneObject* bar = scene.world.CreateObject("health bar", gate);
  bar->SetActive(false);  // set up before its hooks run, as a scene file is
  bar->SetLocalPosition({0, 2, 0});
  bar->SetLocalScale({0.01f, 0.01f, 0.01f});
  bar->AddComponent<RectTransform>()->sizeDelta = {200, 40};
  auto* canvas = bar->AddComponent<UiCanvas>();
  canvas->renderMode = UiRenderMode::WorldSpace;
  RectTransform* fill = scene.AddRect("fill", bar, {{0, 0}, {1, 1}, {0, 0.5f}, {}, {0, 0}});
  fill->object()->AddComponent<UiImage>();
  bar->SetActive(true);
  scene.Frame();
  EXPECT_EQ(bar->position(), (Vec3{10, 2, 5}));
  EXPECT_NEAR(fill->object()->position().x, 10 - 100 * 0.01f, 1e-4f);  // the fill's pivot at the bar's left edge
  EXPECT_TRUE(SameRect(fill->GetScreenRect(), {-100, -20, 200, 40})) << ToString(fill->GetScreenRect());
  EXPECT_EQ(UiRaycast(scene.world, {0, 0}), nullptr);
  EXPECT_EQ(UiRaycast(scene.world, {-50, 0}), nullptr);
}

TEST(RectTransformTest, ScreenPointMapsBackToAnchoredPosition) {
  UiTestScene scene({540, 960});
  RectTransform* area = scene.AddRect("area", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  RectTransform* ring = scene.AddRect("ring", area->object(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {200, 200}});
  Vec2 anchored;
  ASSERT_TRUE(ring->AnchoredPositionAt({100, 150}, anchored));
  ring->anchoredPosition = anchored;
  EXPECT_NEAR(ring->ScreenPosition().x, 100, 1e-3f);
  EXPECT_NEAR(ring->ScreenPosition().y, 150, 1e-3f);

  area->object()->SetLocalScale({0, 1, 1});  // squashed flat: nothing maps
  EXPECT_FALSE(ring->AnchoredPositionAt({100, 150}, anchored));
  SceneObject* loose = scene.world.CreateObject("not under a canvas");
  RectTransform* stray = scene.AddRect("stray", loose);
  EXPECT_FALSE(stray->AnchoredPositionAt({100, 150}, anchored));
}

// The layout kept by the UI each frame (the objects' positions, the canvas's
// scale) follows every kind of change: a world position of a UI object is
// always where its rectangle's pivot is on the screen, worked out afresh.
TEST(RectTransformTest, TheKeptLayoutFollowsEveryChangeOfTheFrameBefore) {
  struct Scene {
    UiTestScene ui{{2160, 1920}};  // scale 2 at a match of 0
    UiCanvas* other = nullptr;  // constant pixel size 2
    RectTransform *a = nullptr, *b = nullptr, *c = nullptr;
    Scene() {
      other = ui.AddCanvas("Other", 1);
      other->scaleMode = UiScaleMode::ConstantPixelSize;
      other->constantScaleFactor = 2;
      a = ui.AddRect("A", nullptr, {{0.1f, 0.1f}, {0.9f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {-40, 0}});
      b = ui.AddRect("B", a->object(), {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {200, 120}});
      c = ui.AddRect("C", b->object(), {{0, 0}, {1, 0}, {0, 0}, {8, 4}, {-16, 30}});
    }
  };
  struct Case {
    const char* name;
    void (*change)(Scene&);
    float scale;  // the canvas's after the change
  } cases[] = {
      {"nothing", [](Scene&) {}, 2},
      {"a rectangle moved", [](Scene& s) { s.a->anchoredPosition = {-30, 70}; }, 2},
      {"an object moved", [](Scene& s) { s.b->object()->SetPosition({400, 900, 0}); }, 2},
      {"a parent resized", [](Scene& s) { s.b->sizeDelta = {320, 60}; }, 2},
      {"anchors changed", [](Scene& s) { s.a->SetAnchors({0, 0}, {1, 1}); }, 2},
      {"the screen resized", [](Scene& s) { s.ui.world.SetScreenSize({540, 1170}); }, 0.5f},
      {"the canvas's match changed", [](Scene& s) { s.ui.canvas->matchWidthOrHeight = 1; }, 1},
      {"the canvas's reference changed", [](Scene& s) { s.ui.canvas->referenceResolution = {720, 1280}; }, 3},
      {"a scale changed", [](Scene& s) { s.a->object()->SetLocalScale({0.5f, 2, 1}); }, 2},
      {"moved to another canvas", [](Scene& s) { s.b->object()->SetParent(s.other->object(), false); }, 2},
      {"its canvas switched off",
       [](Scene& s) {
         s.ui.canvas->SetEnabled(false);
         s.a->anchoredPosition = {25, -15};
       },
       2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Scene s;
    s.ui.Frames(2);
    k.change(s);
    s.ui.Frames(2);
    EXPECT_NEAR(s.ui.canvas->ScaleFactor(), k.scale, 1e-4f);
    if (s.ui.canvas->isActiveAndEnabled()) {
      EXPECT_NEAR(s.ui.canvas->object()->localScale().x, k.scale, 1e-4f);
    }
    for (RectTransform* r : {s.a, s.b, s.c}) {
      const Vec3 at = r->object()->position();
      const Vec2 pivot = r->ScreenPosition();
      EXPECT_NEAR(at.x, pivot.x, 1e-2f) << r->object()->name;
      EXPECT_NEAR(at.y, pivot.y, 1e-2f) << r->object()->name;
    }
  }
  // Out of every canvas the object stays where it was put.
  Scene s;
  s.ui.Frame();
  const Vec3 before = s.b->object()->position();
  s.b->object()->SetParent(nullptr);
  s.ui.Frames(2);
  EXPECT_EQ(s.b->object()->position(), before);
}

}  // namespace
}  // namespace hd
