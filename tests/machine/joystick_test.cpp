// The floating stick and the input manager: where a touch starts the stick,
// its output and dead zone, the keyboard's stick, and switching input off.
#include "MachineFixture.h"

#include "core/UiButton.h"

namespace hd::test {
namespace {

using JoystickTest = MachineTest;

TEST_F(JoystickTest, RingCentresUnderTheFingerAndDeflectionIsLimited) {
  struct Case {
    float fingerPixels;  // right of where the touch began
    Vec2 output;
  };
  // Output is the offset over the 100 px half ring: 50 px gives 0.5, 300 px is limited to 1, and 4
  // px gives 0.04, which falls inside the 0.05 dead zone and reads as zero.
  const Case cases[] = {{50, {0.5f, 0}}, {100, {1, 0}}, {300, {1, 0}}, {4, {0, 0}}, {-75, {-0.75f, 0}}};
  Stick();
  Frame();
  EXPECT_FALSE(stick->ring->object()->activeSelf());  // hidden until touched
  for (const Case& c : cases) {
    const Vec2 touch{400, 700};
    input->FeedPointerDown(touch);
    Frame();
    EXPECT_TRUE(stick->joystickEnabled);
    EXPECT_TRUE(stick->ring->object()->activeSelf());
    EXPECT_EQ(stick->Output(), Vec2{});  // the frame a touch begins
    EXPECT_TRUE(Near(stick->ring->ScreenPosition(), touch));

    input->FeedPointerMove({touch.x + c.fingerPixels, touch.y});
    Frame();
    EXPECT_TRUE(Near(inputManager->GetMoveInput(), c.output)) << c.fingerPixels << " px";
    // The knob follows the limited output, not the finger: at 300 px it stops 100 px out, and
    // inside the dead zone it stays centred.
    EXPECT_TRUE(Near(stick->knob->anchoredPosition, c.output * 100)) << c.fingerPixels << " px";

    Release();
    EXPECT_EQ(stick->Output(), Vec2{});
    EXPECT_FALSE(stick->ring->object()->activeSelf());
  }
}

TEST_F(JoystickTest, TouchesThatBeginOnUiOrOnAnIgnoredObjectNeverMoveTheStick) {
  Stick();
  stick->ignoredLayers = 1u << 12;
  // A button in the lower-left corner, and a scene object on an ignored
  // layer in front of the camera; another one, beyond the ray's reach.
  SceneObject* button = world.CreateObject("Button", canvas->object());
  // Anchored and pivoted at the corner under a canvas of scale 1, the button covers pixels 0 to
  // 200 both ways, so the touch at (100, 100) lands in its middle.
  auto* rect = button->AddComponent<RectTransform>();
  rect->SetAnchors({0, 0}, {0, 0});
  rect->pivot = {0, 0};
  rect->sizeDelta = {200, 200};
  button->AddComponent<UiImage>();
  button->AddComponent<UiButton>();
  // The camera stands at z -8, so this crate's near face is 7.5 ahead of it and the far crate's is
  // 207.5. Both share the ignored layer, which leaves distance to tell them apart.
  Box("Crate", {0, 5, 0}, {4, 4, 1}, 12);
  Box("FarCrate", {0, 5, 200}, {400, 400, 1}, 12);
  Frame();

  struct Case {
    const char* what;
    Vec2 at;
    bool starts;
  };
  const Vec2 centre{540, 960};  // straight ahead of the camera
  const Case cases[] = {{"on the button", {100, 100}, false},
                        {"over the ignored crate", centre, false},
                        {"over nothing but the far crate", {900, 300}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drag(c.at, {60, 0});
    // Checked after the finger has moved 60 px, so a refused touch must stay refused while
    // dragged, and an accepted one gives 60 / 100 = 0.6.
    EXPECT_EQ(stick->joystickEnabled, c.starts);
    EXPECT_EQ(stick->ring->object()->activeSelf(), c.starts);
    EXPECT_TRUE(Near(inputManager->GetMoveInput(), c.starts ? Vec2{0.6f, 0} : Vec2{}));
    Release();
  }
}

TEST_F(JoystickTest, HeldKeysSteerLikeAFullDragAndATouchTakesOver) {
  Stick();
  Frame();
  struct Case {
    const char* keys[2];
    Vec2 output;
  };
  // Two keys at right angles give a stick of length 1, about 0.707 on each axis, so a diagonal is
  // no stronger than a single key. Opposite keys cancel to zero.
  const float d = std::sqrt(0.5f);
  const Case cases[] = {{{"up", nullptr}, {0, 1}},    {{"w", nullptr}, {0, 1}},   {{"left", nullptr}, {-1, 0}},
                        {{"s", nullptr}, {0, -1}},    {{"right", "up"}, {d, d}},  {{"left", "right"}, {0, 0}}};
  for (const Case& c : cases) {
    for (const char* k : c.keys)
      if (k) input->FeedKey(k, true);
    Frame();
    EXPECT_TRUE(Near(inputManager->GetMoveInput(), c.output)) << c.keys[0];
    for (const char* k : c.keys)
      if (k) input->FeedKey(k, false);
    Frame();
    EXPECT_EQ(inputManager->GetMoveInput(), Vec2{});
  }

  // The key stays down throughout. While the finger is down only the drag counts, giving (-0.5, 0)
  // with no upward part from the key.
  input->FeedKey("up", true);
  Drag({500, 500}, {-50, 0});
  EXPECT_TRUE(Near(inputManager->GetMoveInput(), {-0.5f, 0}));
  Release();
  EXPECT_TRUE(Near(inputManager->GetMoveInput(), {0, 1}));  // the keys again
}

TEST_F(JoystickTest, AStickThatIsNotRunningStaysHiddenAndSilent) {
  Stick();
  Frame();
  // Both sources are active while the stick is not running, so neither the key nor the finger may
  // get through.
  stick->running = false;
  input->FeedKey("up", true);
  Drag({500, 500}, {80, 0});
  EXPECT_FALSE(stick->ring->object()->activeSelf());
  EXPECT_EQ(inputManager->GetMoveInput(), Vec2{});
  stick->running = true;
  Frame();
  // The finger is still down 80 px to the right, yet the key's value is read: a touch that began
  // while the stick was not running does not take over later.
  EXPECT_TRUE(Near(inputManager->GetMoveInput(), {0, 1}));
}

TEST_F(JoystickTest, BothSnapFlagsReadANearlyUpwardStickAsStraightUp) {
  Stick();
  stick->snapX = stick->snapY = true;
  Frame();
  Drag({500, 500}, {30, 90});  // (0.3, 0.9): about 18.4 degrees from up
  // Snapping shows in what the manager returns, at full length 1 although the raw stick is about
  // 0.95 long. The stick's own output keeps the unsnapped value.
  EXPECT_EQ(inputManager->GetMoveInput(), (Vec2{0, 1}));
  EXPECT_TRUE(Near(stick->Output(), {0.3f, 0.9f}));
}

TEST_F(JoystickTest, InputGoesOffForLoadsAndLevelEndsAndStaysOffUntilALoadEnds) {
  Stick();
  Frame();
  EXPECT_FLOAT_EQ(stick->deadZone, 0.05f);
  EXPECT_TRUE(inputManager->roundRunning);
  inputManager->OnLoadEnd();
  EXPECT_TRUE(inputManager->InputEnabled());

  Drag({500, 500}, {80, 0});
  // Switched off in the middle of a drag, with no frame run in between: the move input must drop
  // to zero and the stick's object go inactive within the call itself.
  inputManager->SetInput(false);
  EXPECT_EQ(inputManager->GetMoveInput(), Vec2{});
  EXPECT_FALSE(stick->object()->activeSelf());
  inputManager->SetInput(true);
  EXPECT_TRUE(stick->object()->activeSelf());
  Release();

  inputManager->OnLoadStart();
  // The request to switch on is refused while the load lasts, and the end of the load is what
  // brings input back.
  inputManager->SetInput(true);  // a resume during the load
  EXPECT_FALSE(inputManager->InputEnabled());
  EXPECT_FALSE(stick->object()->activeSelf());
  inputManager->OnLoadEnd();
  EXPECT_TRUE(inputManager->InputEnabled());

  world.SetPaused(true);
  EXPECT_FALSE(inputManager->InputEnabled());
  world.SetPaused(false);
  EXPECT_TRUE(inputManager->InputEnabled());

  // Pausing and resuming normally gives input back, as just shown, but after the level end the
  // resume must not.
  inputManager->OnLevelEnd(true);
  world.SetPaused(true);
  world.SetPaused(false);
  EXPECT_FALSE(inputManager->InputEnabled());
}

}  // namespace
}  // namespace hd::test
