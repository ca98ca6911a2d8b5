// Panels and panel groups: the Visible flag through animated and immediate
// shows and hides, on the unscaled clock.
#include <gtest/gtest.h>

#include "core/UiPanel.h"
#include "core/UiPanelGroup.h"
#include "platform/ui/UiTestScene.h"

namespace hd {
namespace {

class PanelTest : public ::testing::Test {
 protected:
  UiPanel* AddPanel(const char* name, bool startShown, Vec3 restScale = Vec3::One()) {
    RectTransform* rt = scene.AddRect(name, nullptr);
    rt->object()->SetLocalScale(restScale);
    if (!startShown) rt->object()->SetActive(false);
    return rt->object()->AddComponent<UiPanel>();
  }
  UiTestScene scene;
};

TEST_F(PanelTest, AnimatedShowAndHideFlipVisibleAtOnceAndSettleAfterTheirDuration) {
  UiPanel* panel = AddPanel("popup", false, {2, 2, 2});
  SceneObject* o = panel->object();
  EXPECT_FALSE(panel->Visible());

  panel->Show();
  EXPECT_TRUE(panel->Visible());
  EXPECT_TRUE(o->activeSelf());
  EXPECT_TRUE(panel->IsAnimating());
  EXPECT_EQ(panel->Alpha(), 0.0f);
  float lastAlpha = 0;
  for (int i = 0; i < 3; ++i) {  // 0.3 s at 0.1 s a frame, less a hair of rounding
    scene.world.Tick(0.099f);
    EXPECT_GT(panel->Alpha(), lastAlpha);
    EXPECT_LT(o->localScale().x, 2.0f);
    lastAlpha = panel->Alpha();
  }
  scene.world.Tick(0.01f);
  EXPECT_FALSE(panel->IsAnimating());
  EXPECT_EQ(panel->Alpha(), 1.0f);
  EXPECT_EQ(o->localScale(), (Vec3{2, 2, 2}));
  EXPECT_TRUE(panel->Visible());

  // UI ignores the time scale: a hide at time scale 0 still completes.
  scene.world.SetTimeScale(0);
  panel->Hide();
  EXPECT_FALSE(panel->Visible());
  EXPECT_TRUE(o->activeSelf());  // still fading out
  scene.world.Tick(0.15f);
  EXPECT_FALSE(panel->Visible());
  EXPECT_TRUE(o->activeSelf());
  EXPECT_GT(panel->Alpha(), 0.0f);
  EXPECT_LT(panel->Alpha(), 1.0f);
  scene.world.Tick(0.16f);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_FALSE(panel->IsAnimating());
  EXPECT_EQ(o->localScale(), (Vec3{2, 2, 2}));  // switched on by hand, it shows whole
}

TEST_F(PanelTest, ImmediateShowAndHideSettleAtOnceEvenMidAnimation) {
  UiPanel* panel = AddPanel("header", true);
  panel->HideImmediate();
  EXPECT_FALSE(panel->Visible());
  EXPECT_FALSE(panel->object()->activeSelf());
  panel->ShowImmediate();
  EXPECT_TRUE(panel->Visible());
  EXPECT_TRUE(panel->object()->activeSelf());
  EXPECT_FALSE(panel->IsAnimating());

  panel->Hide();
  scene.world.Tick(0.1f);
  panel->ShowImmediate();
  EXPECT_TRUE(panel->Visible());
  EXPECT_FALSE(panel->IsAnimating());
  EXPECT_EQ(panel->Alpha(), 1.0f);
  EXPECT_EQ(panel->object()->localScale(), Vec3::One());
  scene.Frames(30);
  EXPECT_TRUE(panel->object()->activeSelf());  // the dropped hide does not come back
}

TEST_F(PanelTest, RepeatedAndReversedRequests) {
  UiPanel* panel = AddPanel("button", true);
  panel->Show();  // already shown: nothing to animate
  EXPECT_FALSE(panel->IsAnimating());

  panel->Hide();
  scene.world.Tick(0.1f);
  const float midway = panel->Alpha();
  panel->Hide();  // asked again: goes on, does not start over
  scene.world.Tick(0.05f);
  EXPECT_LT(panel->Alpha(), midway);

  // Shown again midway: it turns back from where it is.
  panel->Show();
  EXPECT_TRUE(panel->Visible());
  const float turned = panel->Alpha();
  scene.world.Tick(0.05f);
  EXPECT_GT(panel->Alpha(), turned);
  scene.Frames(30);
  EXPECT_TRUE(panel->object()->activeSelf());
  EXPECT_EQ(panel->Alpha(), 1.0f);

  panel->Toggle();
  EXPECT_FALSE(panel->Visible());
  panel->Toggle();
  EXPECT_TRUE(panel->Visible());
}

TEST_F(PanelTest, GroupShowsAndHidesItsMembersWithItself) {
  UiPanel* bar = AddPanel("bar", false);
  UiPanel* caption = AddPanel("caption", false);
  RectTransform* screen = scene.AddRect("loading", nullptr);
  screen->object()->SetActive(false);
  auto* group = screen->object()->AddComponent<UiPanelGroup>();
  group->panels = {bar, caption, group};  // listing itself must not loop

  group->Show();
  EXPECT_TRUE(group->Visible());
  EXPECT_TRUE(bar->Visible());
  EXPECT_TRUE(caption->Visible());
  scene.Frames(30);
  EXPECT_TRUE(caption->object()->activeSelf());

  group->HideImmediate();
  EXPECT_FALSE(group->Visible());
  EXPECT_FALSE(bar->object()->activeSelf());
  EXPECT_FALSE(caption->object()->activeSelf());
}

TEST(PanelWithoutUiTest, AnimatedRequestsCompleteAtOnce) {
  World world;
  SceneObject* o = world.CreateObject("popup");
  auto* panel = o->AddComponent<UiPanel>();
  panel->Hide();
  EXPECT_FALSE(panel->Visible());
  EXPECT_FALSE(o->activeSelf());
  panel->Show();
  EXPECT_TRUE(o->activeSelf());
  EXPECT_FALSE(panel->IsAnimating());
}

}  // namespace
}  // namespace hd
