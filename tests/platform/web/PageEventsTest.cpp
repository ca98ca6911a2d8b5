// The page's events as the game sees them: a finger steers as a drag does,
// in drawing-buffer pixels from the bottom-left, keys by the desktop's
// names, and the page's visibility pauses.
#include <gtest/gtest.h>

#include "core/Input.h"
#include "core/World.h"
#include "platform/input/InstallInput.h"
#include "platform/render/PauseLayout.h"
#include "platform/web/PageEvents.h"

namespace hd::test {
namespace {

struct PauseRecorder : Behaviour {
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class PageEventsTest : public ::testing::Test {
 protected:
  PageEventsTest() {
    input = InstallInput(world);
    // A phone: 390 x 844 CSS pixels at a device pixel ratio of 2.
    events.SetSpace({390, 844}, {780, 1688});
    recorder = world.CreateObject("Recorder")->AddComponent<PauseRecorder>();
  }
  void Latch() { input->Latch(); }
  // The CSS position of the centre of a rectangle in drawing-buffer pixels.
  static Vec2 CssCentre(const ScreenRect& r) {
    return {(r.x + r.width / 2) / 2 - 0.5f, 844 - (r.y + r.height / 2) / 2 - 0.5f};
  }

  World world;
  Input* input = nullptr;
  PageEvents events;
  PauseRecorder* recorder = nullptr;
};

TEST_F(PageEventsTest, AFingerSteersAsADragDoesInPixelsFromTheBottomLeft) {
  using Phase = PageEvents::TouchPhase;
  events.Touch(world, 3, Phase::Start, {100, 700});
  Latch();
  EXPECT_TRUE(input->PointerDown());
  // The centre of the touched CSS pixel, times the ratio, y flipped.
  EXPECT_EQ(input->PointerPosition(), (Vec2{201, 287}));

  events.Touch(world, 4, Phase::Start, {300, 100});  // a second finger is no pointer
  events.Touch(world, 4, Phase::Move, {310, 110});
  events.Touch(world, 3, Phase::Move, {100, 600});
  Latch();
  EXPECT_TRUE(input->PointerHeld());
  EXPECT_EQ(input->PointerPosition(), (Vec2{201, 487}));

  events.Touch(world, 4, Phase::End, {310, 110});
  Latch();
  EXPECT_TRUE(input->PointerHeld());
  events.Touch(world, 3, Phase::End, {100, 500});
  Latch();
  EXPECT_TRUE(input->PointerUp());
  EXPECT_EQ(input->PointerPosition(), (Vec2{201, 687}));

  // The mouse drives it too, with its main button only (the DOM counts from 0).
  events.MouseButton(world, 2, true, {10, 10});
  Latch();
  EXPECT_FALSE(input->PointerDown());
  events.MouseButton(world, 0, true, {10, 10});
  events.MouseMove(world, {20, 20});
  Latch();
  EXPECT_TRUE(input->PointerDown());
  EXPECT_EQ(input->PointerPosition(), (Vec2{41, 1647}));
}

TEST_F(PageEventsTest, KeysReachInputByTheDesktopsNames) {
  const struct {
    const char* web;
    const char* game;
  } cases[] = {{"ArrowUp", "up"}, {"ArrowDown", "down"}, {"ArrowLeft", "left"}, {"ArrowRight", "right"},
               {"w", "w"},        {"W", "w"},            {" ", "space"},        {"Escape", "escape"},
               {"Enter", "return"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.web);
    EXPECT_EQ(PageEvents::KeyName(c.web), c.game);
  }
  events.Key(world, "ArrowUp", true, false);
  Latch();
  EXPECT_TRUE(input->GetKeyDown("up"));
  events.Key(world, "ArrowUp", true, true);  // auto-repeat is not a new press
  Latch();
  EXPECT_FALSE(input->GetKeyDown("up"));
  EXPECT_TRUE(input->GetKey("up"));
  // Another window came forward: the release will never arrive, so it is let go now.
  events.LostFocus(world);
  Latch();
  EXPECT_FALSE(input->GetKey("up"));
}

TEST_F(PageEventsTest, HidingThePagePausesAndShowingItResumesOnlyThatPause) {
  events.Touch(world, 1, PageEvents::TouchPhase::Start, {100, 100});
  Latch();
  events.Hidden(world, true);
  EXPECT_TRUE(world.paused());
  Latch();
  EXPECT_FALSE(input->PointerHeld());  // nothing stays pressed while away
  events.Hidden(world, false);
  EXPECT_FALSE(world.paused());
  EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));
  // After the pause the finger is free: the next touch presses again.
  events.Touch(world, 2, PageEvents::TouchPhase::Start, {50, 50});
  Latch();
  EXPECT_TRUE(input->PointerDown());

  // A pause the player chose stays through hiding and showing the page.
  events.Key(world, "Escape", true, false);
  events.Hidden(world, true);
  events.Hidden(world, false);
  EXPECT_TRUE(world.paused());
  events.Key(world, "Escape", false, false);
  events.Key(world, "Escape", true, false);
  EXPECT_FALSE(world.paused());
}

TEST_F(PageEventsTest, WhilePausedAPressGoesToThePausedScreensButtons) {
  using Phase = PageEvents::TouchPhase;
  const PauseLayout layout = LayOutPause(780, 1688);
  events.Key(world, "Escape", true, false);
  ASSERT_TRUE(world.paused());
  // Beside the buttons: nothing happens, and the game's pointer stays up.
  events.Touch(world, 1, Phase::Start, CssCentre(layout.title));
  events.Touch(world, 1, Phase::End, CssCentre(layout.title));
  events.MouseButton(world, 0, true, CssCentre(layout.title));
  Latch();
  EXPECT_TRUE(world.paused());
  EXPECT_FALSE(input->PointerHeld());
  // Another mouse button on Quit is no press.
  events.MouseButton(world, 2, true, CssCentre(layout.quit));
  EXPECT_FALSE(events.quitChosen());

  events.Touch(world, 2, Phase::Start, CssCentre(layout.resume));
  EXPECT_FALSE(world.paused());
  events.Touch(world, 2, Phase::End, CssCentre(layout.resume));
  // Resumed by its button, the pause is over for good: Esc pauses again.
  events.Key(world, "Escape", false, false);
  events.Key(world, "Escape", true, false);
  EXPECT_TRUE(world.paused());
  events.MouseButton(world, 0, true, CssCentre(layout.quit));
  EXPECT_TRUE(events.quitChosen());
  EXPECT_TRUE(world.paused());
}

}  // namespace
}  // namespace hd::test
