// What the pointer hits through overlapping UI, button clicks from the
// pointer, and the one-shot pulse.
#include <gtest/gtest.h>

#include "core/TextLabel.h"
#include "core/UiAnimation.h"
#include "core/UiButton.h"
#include "core/UiImage.h"
#include "core/UiPanel.h"
#include "core/UiRaycast.h"
#include "platform/ui/UiTestScene.h"

namespace hd {
namespace {

// Two buttons overlapping in x 300..400: `back` under `front`.
class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    back = AddButton("back", {100, 100}, {300, 100});
    front = AddButton("front", {300, 100}, {300, 100});
    back->OnClick.Add([this] { ++backClicks; });
    front->OnClick.Add([this] { ++frontClicks; });
  }
  UiButton* AddButton(const char* name, Vec2 at, Vec2 size, SceneObject* parent = nullptr) {
    RectTransform* rt = scene.AddBox(name, parent, at, size);
    rt->object()->AddComponent<UiImage>();
    return rt->object()->AddComponent<UiButton>();
  }
  UiGraphic* Hit(Vec2 p) { return UiRaycast(scene.world, p); }
  SceneObject* HitObject(Vec2 p) {
    UiGraphic* g = Hit(p);
    return g ? g->object() : nullptr;
  }

  const Vec2 overlap{350, 150};
  const Vec2 backOnly{150, 150};
  const Vec2 frontOnly{550, 150};
  const Vec2 nothing{900, 900};
  UiTestScene scene;
  UiButton* back = nullptr;
  UiButton* front = nullptr;
  int backClicks = 0;
  int frontClicks = 0;
};

TEST_F(HitTest, TopmostTargetWinsAndPassThroughElementsDoNot) {
  EXPECT_EQ(HitObject(overlap), front->object());
  EXPECT_EQ(HitObject(backOnly), back->object());
  EXPECT_EQ(HitObject(nothing), nullptr);
  EXPECT_FALSE(IsPointerOverUi(scene.world, nothing));

  // A label on top takes no touch unless asked to.
  RectTransform* caption = scene.AddBox("caption", nullptr, {0, 0}, {1080, 400});
  caption->object()->AddComponent<TextLabel>()->SetText("Level 3");
  EXPECT_EQ(HitObject(overlap), front->object());
  EXPECT_EQ(HitObject(nothing), nullptr);

  front->GetComponent<UiImage>()->raycastTarget = false;
  EXPECT_EQ(HitObject(overlap), back->object());
  front->GetComponent<UiImage>()->raycastTarget = true;
  front->object()->SetActive(false);
  EXPECT_EQ(HitObject(overlap), back->object());
  front->object()->SetActive(true);

  // A canvas of a higher order is on top, whatever was made first.
  UiCanvas* overlay = scene.AddCanvas("overlay", 5);
  RectTransform* veil = scene.AddBox("veil", overlay->object(), {0, 0}, {500, 500});
  veil->object()->AddComponent<UiImage>()->color = ColorRGBA::Clear();  // transparent still blocks
  EXPECT_EQ(HitObject(overlap), veil->object());
  overlay->sortingOrder = -1;
  EXPECT_EQ(HitObject(overlap), front->object());
}

TEST_F(HitTest, ClickNeedsPressAndReleaseOverTheSameButton) {
  scene.Tap(overlap);
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);

  // A tap fed within one frame still clicks: down that frame, up the next.
  scene.input->FeedPointerDown(backOnly);
  scene.input->FeedPointerUp();
  scene.Frame();
  EXPECT_TRUE(back->IsPressed());
  EXPECT_EQ(backClicks, 0);
  scene.Frame();
  EXPECT_EQ(backClicks, 1);
  EXPECT_FALSE(back->IsPressed());

  // Pressed on one, released on the other: neither.
  scene.input->FeedPointerDown(backOnly);
  scene.Frame();
  scene.input->FeedPointerMove(frontOnly);
  scene.Frame();
  scene.input->FeedPointerUp();
  scene.Frame();
  EXPECT_EQ(backClicks, 1);
  EXPECT_EQ(frontClicks, 1);

  // Slid off and back on before the release: a click.
  scene.input->FeedPointerDown(frontOnly);
  scene.Frame();
  scene.input->FeedPointerMove(nothing);
  scene.Frame();
  scene.input->FeedPointerMove(frontOnly);
  scene.input->FeedPointerUp();
  scene.Frame();
  EXPECT_EQ(frontClicks, 2);
}

TEST_F(HitTest, DisabledButtonBlocksButNeverClicks) {
  front->SetInteractable(false);
  EXPECT_EQ(HitObject(overlap), front->object());
  EXPECT_TRUE(IsPointerOverUi(scene.world, overlap));
  scene.Tap(overlap);
  scene.Tap(frontOnly);
  front->Click();
  EXPECT_EQ(frontClicks, 0);
  EXPECT_EQ(backClicks, 0);  // the press does not fall through

  // Disabled between press and release: no click either.
  front->SetInteractable(true);
  scene.input->FeedPointerDown(frontOnly);
  scene.Frame();
  front->SetInteractable(false);
  scene.input->FeedPointerUp();
  scene.Frame();
  EXPECT_EQ(frontClicks, 0);
}

TEST_F(HitTest, HidingPanelTakesNoTouchAndItsButtonsDoNotClick) {
  RectTransform* popup = scene.AddBox("popup", nullptr, {0, 0}, {1080, 1920});
  auto* panel = popup->object()->AddComponent<UiPanel>();
  UiButton* ok = AddButton("ok", {300, 100}, {300, 100}, popup->object());
  int okClicks = 0;
  ok->OnClick.Add([&] { ++okClicks; });
  EXPECT_EQ(HitObject(overlap), ok->object());

  panel->Hide();
  scene.Frame();
  ASSERT_TRUE(popup->object()->activeInHierarchy());  // still fading out
  EXPECT_EQ(HitObject(overlap), front->object());
  EXPECT_FALSE(ok->IsInteractable());
  ok->Click();
  EXPECT_EQ(okClicks, 0);

  panel->Show();  // visible again from the moment it is asked
  EXPECT_EQ(HitObject(overlap), ok->object());
  scene.Tap(overlap);
  EXPECT_EQ(okClicks, 1);
}

TEST_F(HitTest, PointerOverUiFollowsThePointer) {
  EXPECT_FALSE(IsPointerOverUi(scene.world));
  scene.input->FeedPointerMove(backOnly);
  scene.Frame();
  EXPECT_TRUE(IsPointerOverUi(scene.world));
  World bare;  // no Input service
  EXPECT_FALSE(IsPointerOverUi(bare));
}

TEST(UiAnimationTest, PulseSwellsAndSettlesOnTheRestingScale) {
  UiTestScene scene;
  RectTransform* icon = scene.AddBox("icon", nullptr, {0, 0}, {64, 64});
  icon->object()->SetLocalScale({2, 2, 2});
  auto* pulse = icon->object()->AddComponent<UiAnimation>();
  pulse->duration = 0.2f;
  pulse->Play();
  scene.world.Tick(0.1f);
  EXPECT_NEAR(icon->object()->localScale().x, 2 * 1.2f, 1e-4f);  // the top of the pulse, halfway

  pulse->Play();  // again, swollen: starts over from the resting scale
  EXPECT_EQ(icon->object()->localScale(), (Vec3{2, 2, 2}));
  scene.world.Tick(0.05f);
  EXPECT_GT(icon->object()->localScale().x, 2.0f);
  scene.world.Tick(0.2f);
  EXPECT_EQ(icon->object()->localScale(), (Vec3{2, 2, 2}));

  World bare;  // without the UI system nothing moves
  SceneObject* o = bare.CreateObject("icon");
  PlayUiPulse(*o);
  bare.Tick(0.1f);
  EXPECT_EQ(o->localScale(), Vec3::One());
}

}  // namespace
}  // namespace hd
