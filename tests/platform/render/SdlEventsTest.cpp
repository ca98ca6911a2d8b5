// SDL events as the game sees them: the pointer, keys and the application
// pause. No window is needed: the events are made here.
#include <gtest/gtest.h>

#include "core/Input.h"
#include "core/World.h"
#include "platform/input/InstallInput.h"
#include "platform/render/PauseLayout.h"
#include "platform/render/SdlEvents.h"

namespace hd::test {
namespace {

struct PauseRecorder : Behaviour {
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class SdlEventsTest : public ::testing::Test {
 protected:
  SdlEventsTest() {
    input = InstallInput(world);
    // A high-DPI window: 640 x 360 in event units, 1280 x 720 pixels.
    mapper.SetSpace({640, 360}, {1280, 720});
    recorder = world.CreateObject("Recorder")->AddComponent<PauseRecorder>();
  }
  void Send(const SDL_Event& e) { mapper.Handle(world, e); }
  void Latch() { input->Latch(); }

  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.which = which;
      e.button.button = button;
    }
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  World world;
  Input* input = nullptr;
  SdlEventMapper mapper;
  PauseRecorder* recorder = nullptr;
};

TEST_F(SdlEventsTest, MouseDrivesThePointerInPixelsFromTheBottomLeft) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  Latch();
  EXPECT_TRUE(input->PointerDown());
  // The centre of the pixel under the mouse, on the 2x drawable, y flipped.
  EXPECT_EQ(input->PointerPosition(), (Vec2{21, 679}));

  Send(Mouse(SDL_MOUSEMOTION, 320, 180));
  Latch();
  EXPECT_TRUE(input->PointerHeld());
  EXPECT_EQ(input->PointerPosition(), (Vec2{641, 359}));

  Send(Mouse(SDL_MOUSEBUTTONUP, 320, 180));
  Latch();
  EXPECT_TRUE(input->PointerUp());
}

TEST_F(SdlEventsTest, OnlyTheLeftButtonAndRealMicePress) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
  Latch();
  EXPECT_FALSE(input->PointerDown());
  EXPECT_FALSE(input->PointerHeld());
}

TEST_F(SdlEventsTest, TheFirstFingerIsThePointerAndOthersAreIgnored) {
  Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  Latch();
  EXPECT_TRUE(input->PointerDown());
  EXPECT_EQ(input->PointerPosition(), (Vec2{320, 540}));

  Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));   // a second finger
  Send(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
  Send(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
  Send(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  Latch();
  EXPECT_TRUE(input->PointerHeld());
  EXPECT_FALSE(input->PointerUp());
  EXPECT_EQ(input->PointerPosition(), (Vec2{640, 360}));

  Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  Latch();
  EXPECT_TRUE(input->PointerUp());
  // With the first finger up, the next touch is the pointer again.
  Send(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.75f));
  Latch();
  EXPECT_TRUE(input->PointerDown());
  EXPECT_EQ(input->PointerPosition(), (Vec2{640, 180}));
}

TEST_F(SdlEventsTest, KeysReachInputByTheirGameNames) {
  const struct {
    SDL_Keycode key;
    const char* name;
  } cases[] = {{SDLK_UP, "up"},       {SDLK_DOWN, "down"}, {SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"},
               {SDLK_w, "w"},         {SDLK_a, "a"},       {SDLK_s, "s"},       {SDLK_d, "d"},
               {SDLK_SPACE, "space"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Send(Key(SDL_KEYDOWN, c.key));
    Latch();
    EXPECT_TRUE(input->GetKeyDown(c.name));
    EXPECT_TRUE(input->GetKey(c.name));
    Send(Key(SDL_KEYDOWN, c.key, true));  // auto-repeat is not a new press
    Latch();
    EXPECT_FALSE(input->GetKeyDown(c.name));
    EXPECT_TRUE(input->GetKey(c.name));
    Send(Key(SDL_KEYUP, c.key));
    Latch();
    EXPECT_TRUE(input->GetKeyUp(c.name));
    EXPECT_FALSE(input->GetKey(c.name));
  }
}

TEST_F(SdlEventsTest, EscapeTogglesThePauseAndFocusPausesUntilItComesBack) {
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(world.paused());
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(world.paused());

  Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_TRUE(world.paused());
  Send(Key(SDL_KEYUP, SDLK_ESCAPE));
  // The player's own pause outlasts a trip away from the window.
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(world.paused());
  Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_FALSE(world.paused());

  EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SdlEventsTest, PausingLetsGoOfThePointer) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
  Latch();
  ASSERT_TRUE(input->PointerHeld());
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Latch();
  EXPECT_FALSE(input->PointerHeld());
}

TEST_F(SdlEventsTest, ClosingTheWindowAndF11AreReported) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(mapper.Handle(world, quit).quit);
  EXPECT_TRUE(mapper.Handle(world, Key(SDL_KEYDOWN, SDLK_F11)).toggleFullscreen);
  EXPECT_FALSE(mapper.Handle(world, Key(SDL_KEYDOWN, SDLK_F10)).toggleFullscreen);
}

// The paused screen's buttons, pressed with the mouse or a finger: Resume
// ends the pause (even one focus began), Quit ends the run, and a press
// beside them reaches neither the buttons nor the game.
TEST_F(SdlEventsTest, ThePausedScreenResumesAndQuits) {
  const PauseLayout layout = LayOutPause(1280, 720);
  auto centre = [](const ScreenRect& r) { return Vec2{r.x + r.width / 2, r.y + r.height / 2}; };
  // Event units are half the drawable's pixels, y from the top.
  auto mouseAt = [&](Vec2 pixel, Uint32 type) {
    return Mouse(type, static_cast<int>(pixel.x / 2), static_cast<int>((720 - pixel.y) / 2));
  };
  const Vec2 resume = centre(layout.resume), quit = centre(layout.quit), beside{30, 30};
  ASSERT_EQ(layout.At(resume), PauseLayout::Hit::Resume);
  ASSERT_EQ(layout.At(quit), PauseLayout::Hit::Quit);
  ASSERT_EQ(layout.At(beside), PauseLayout::Hit::None);

  Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  ASSERT_TRUE(world.paused());
  EXPECT_FALSE(mapper.Handle(world, mouseAt(beside, SDL_MOUSEBUTTONDOWN)).quit);
  Latch();
  EXPECT_FALSE(input->PointerHeld());
  EXPECT_TRUE(world.paused());
  Send(mouseAt(resume, SDL_MOUSEBUTTONDOWN));
  EXPECT_FALSE(world.paused());
  Latch();
  EXPECT_FALSE(input->PointerHeld()) << "the press that resumed must not steer";
  Send(mouseAt(resume, SDL_MOUSEBUTTONUP));

  // A pause from focus loss, ended by a finger on Resume.
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_TRUE(world.paused());
  Send(Finger(SDL_FINGERDOWN, 3, resume.x / 1280, 1 - resume.y / 720));
  EXPECT_FALSE(world.paused());
  Send(Finger(SDL_FINGERUP, 3, resume.x / 1280, 1 - resume.y / 720));

  Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_TRUE(mapper.Handle(world, mouseAt(quit, SDL_MOUSEBUTTONDOWN)).quit);
  // Unpaused, the same place is just the game's.
  Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  ASSERT_FALSE(world.paused());
  EXPECT_FALSE(mapper.Handle(world, mouseAt(quit, SDL_MOUSEBUTTONDOWN)).quit);
}

}  // namespace
}  // namespace hd::test
