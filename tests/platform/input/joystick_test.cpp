// The stick base: input limiting, axis filter and snapping, the fixed stick
// from the pointer, and a floating stick built on the base's protected steps.
#include <gtest/gtest.h>

#include "core/FixedJoystick.h"
#include "core/Joystick.h"
#include "core/UiButton.h"
#include "core/UiImage.h"
#include "core/UiRaycast.h"
#include "platform/ui/UiTestScene.h"

namespace hd {
namespace {

// Runs sticks built on Joystick in a small UI scene and compares their output, their snapped
// direction and the knob's place. BuildStick lays out the area, ring and knob; tests then feed
// pointer events and step a frame, since a stick sees an event only once a frame has latched it.
// FloatingStick shows the order the base's steps need: deflection into output, FormatInput,
// HandleInput, then the knob. ProbeStick skips all that and sets the output directly. Near allows
// each axis to be off by less than 1e-4.
bool Near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f; }

// Exposes the output so snapping can be read for any deflection.
struct ProbeStick : Joystick {
  void SetOutput(Vec2 v) { output = v; }
};

// The floating stick as the game builds it on the base, less the scene ray:
// shown where a touch begins unless it begins on UI, measured from there.
struct FloatingStick : Joystick {
  // Whether the latest press began away from UI. It is decided at the press alone, so a finger
  // that slides off a button stays ignored until it presses again.
  bool joystickEnabled = false;
  // Where the touch began, in screen pixels: the zero point for the deflection.
  Vec2 clickPos;
  void Start() override {
    // The base's set-up runs first; only then is the ring hidden, to wait for a touch.
    Joystick::Start();
    ring->object()->SetActive(false);
  }
  void Update() override {
    const Input* in = world().Get<Input>();
    if (in->PointerDown()) {
      if (IsPointerOverUi(world())) {
        joystickEnabled = false;
        return;
      }
      joystickEnabled = true;
      clickPos = in->PointerPosition();
      // The touch is in pixels and the ring is placed in canvas units, hence the conversion.
      ring->anchoredPosition = ScreenPointToAnchoredPosition(clickPos);
      ring->object()->SetActive(true);
      // Measured from its own starting point, the first drag gives zero output.
      Drag(clickPos);
    }
    if (!joystickEnabled) return;
    if (in->PointerHeld()) Drag(in->PointerPosition());
    // On the release frame the pointer is no longer held, so no drag comes before this. The reset
    // clears the output and hides the ring again.
    if (in->PointerUp()) ResetStick();
  }
  void Drag(Vec2 cur) {
    // Half the ring in canvas units; times the scale factor it is the radius in pixels. With a
    // 200-unit ring at scale 1, a finger 50 pixels to the left gives -50 / 100 = -0.5.
    const Vec2 r = ring->size() * 0.5f;
    const float s = ScaleFactor();
    output = {(cur.x - clickPos.x) / (r.x * s), (cur.y - clickPos.y) / (r.y * s)};
    // The axis filter must come before the length is taken, or a dropped axis would still count
    // towards the dead zone and the limit.
    FormatInput();
    HandleInput(output.Length(), output.Normalized(), r, cam.Get());
    // Uses the output as HandleInput left it, so the knob stops where the limited output does,
    // however far the finger goes.
    knob->anchoredPosition = {handleRange * r.x * output.x, handleRange * r.y * output.y};
  }
};

// A stick area over the whole screen; a 200 x 200 ring centred at (300, 300)
// canvas units, its knob inside.
template <class Stick>
Stick* BuildStick(UiTestScene& scene) {
  RectTransform* area = scene.AddRect("stick", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  RectTransform* ring = scene.AddRect("ring", area->object(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {200, 200}});
  ring->object()->AddComponent<UiImage>();
  // Placed off centre, with its anchors and pivot in the corner, so that a test can see the start
  // set-up centre it.
  RectTransform* knob = scene.AddRect("knob", ring->object(), {{0, 0}, {0, 0}, {0, 0}, {7, 7}, {80, 80}});
  knob->object()->AddComponent<UiImage>();
  Stick* stick = area->object()->AddComponent<Stick>();
  // These fields have to be set before the first frame, when Start works on the ring and knob.
  stick->ring = ring;
  stick->knob = knob;
  // A negative value is stored as its size: the tests read back 0.05.
  stick->SetDeadZone(-0.05f);
  stick->cam = scene.world.CreateObject("camera")->AddComponent<Camera>();
  return stick;
}

TEST(JoystickTest, FixedStickDeflectionIsLimitedByDeadZoneAndLength) {
  struct Case {
    float fingerPixels;  // right of the ring's centre
    Vec2 output;
  };
  // The ring's radius is 100, so 50 gives 0.5 and 300 is cut from 3 to 1. 4 gives 0.04, which is
  // inside the dead zone of 0.05 and reads as 0.
  const Case cases[] = {{50, {0.5f, 0}}, {100, {1, 0}}, {300, {1, 0}}, {4, {0, 0}}, {-75, {-0.75f, 0}}};
  // On the half-size screen the radius is 50 pixels and the finger's offsets are halved too, so
  // every case must give the same output.
  for (Vec2 screen : {Vec2{1080, 1920}, Vec2{540, 960}}) {
    const float s = screen.x / 1080;  // the canvas scale factor
    for (const Case& c : cases) {
      UiTestScene scene(screen);
      auto* stick = BuildStick<FixedJoystick>(scene);
      scene.Frame();
      EXPECT_EQ(stick->deadZone, 0.05f);
      EXPECT_EQ(stick->knob->anchoredPosition, Vec2{});  // centred by the start set-up
      const Vec2 centre{300 * s, 300 * s};
      scene.input->FeedPointerDown(centre);
      scene.Frame();
      EXPECT_TRUE(Near(stick->Output(), {0, 0}));
      scene.input->FeedPointerMove({centre.x + c.fingerPixels * s, centre.y});
      scene.Frame();
      EXPECT_TRUE(Near(stick->Output(), c.output)) << c.fingerPixels << " px at scale " << s;
      // The knob moves in canvas units, so the screen's scale does not enter here.
      EXPECT_TRUE(Near(stick->knob->anchoredPosition, c.output * 100)) << c.fingerPixels;

      scene.input->FeedPointerUp();
      scene.Frame();
      EXPECT_EQ(stick->Output(), Vec2{});
      EXPECT_EQ(stick->knob->anchoredPosition, Vec2{});
      EXPECT_TRUE(stick->ring->object()->activeSelf());
    }
  }
}

TEST(JoystickTest, FixedStickIgnoresTouchesElsewhereAndStaysShownWhenReset) {
  UiTestScene scene;
  auto* stick = BuildStick<FixedJoystick>(scene);
  stick->axisOptions = AxisOptions::Horizontal;
  scene.Frame();
  scene.input->FeedPointerDown({800, 800});
  scene.Frame();
  scene.input->FeedPointerMove({300, 300});
  scene.Frame();
  EXPECT_EQ(stick->Output(), Vec2{});

  scene.input->FeedPointerUp();
  scene.input->FeedPointerDown({300, 300});
  // Input takes one edge a frame: the first frame sees the release, the second the press on the
  // ring.
  scene.Frames(2);
  // 40 and 80 units from the centre make (0.4, 0.8), of which y is dropped.
  scene.input->FeedPointerMove({340, 380});  // diagonal: horizontal only keeps x
  scene.Frame();
  EXPECT_TRUE(Near(stick->Output(), {0.4f, 0}));

  // Called with the finger still down; the output is cleared at once, without a frame.
  stick->ResetStick();
  EXPECT_EQ(stick->Output(), Vec2{});
  EXPECT_TRUE(stick->ring->object()->activeSelf());
}

TEST(JoystickTest, SnappingReadsAxesAsMinusOneZeroOrOne) {
  struct Case {
    AxisOptions options;
    Vec2 output;
    Vec2 read;
  };
  // With both axes on, the angle decides: near an axis only that one reads, while the diagonal
  // reads both. With a single axis any deflection counts in full, so -0.1 reads as -1, and zero
  // stays zero.
  const Case cases[] = {
      {AxisOptions::Both, {0.3f, 0.9f}, {0, 1}},  // 18.4 degrees from up
      {AxisOptions::Both, {0.9f, 0.3f}, {1, 0}},
      {AxisOptions::Both, {0.7f, 0.7f}, {1, 1}},
      {AxisOptions::Both, {-0.3f, -0.9f}, {0, -1}},
      {AxisOptions::Both, {0, 0}, {0, 0}},
      {AxisOptions::Horizontal, {0.2f, 0}, {1, 0}},
      {AxisOptions::Vertical, {0, -0.1f}, {0, -1}},
  };
  World world;
  auto* stick = world.CreateObject("stick")->AddComponent<ProbeStick>();
  for (const Case& c : cases) {
    stick->axisOptions = c.options;
    stick->SetOutput(c.output);
    stick->snapX = stick->snapY = true;
    EXPECT_EQ(stick->Direction(), c.read) << c.output.x << ", " << c.output.y;
    stick->snapX = stick->snapY = false;
    // The exact output comes back, so snapping changes what is read and not what is stored.
    EXPECT_EQ(stick->Direction(), c.output);
  }
}

TEST(JoystickTest, FloatingStickBuiltOnTheBase) {
  UiTestScene scene;
  auto* stick = BuildStick<FloatingStick>(scene);
  RectTransform* shop = scene.AddBox("shop button", nullptr, {900, 1700}, {150, 150});
  shop->object()->AddComponent<UiImage>();
  shop->object()->AddComponent<UiButton>();
  scene.Frame();
  EXPECT_FALSE(stick->ring->object()->activeSelf());

  // The touch begins: ring under the finger, no output yet.
  scene.input->FeedPointerDown({600, 900});
  scene.Frame();
  EXPECT_TRUE(stick->ring->object()->activeSelf());
  EXPECT_TRUE(Near(stick->ring->ScreenPosition(), {600, 900}));
  EXPECT_EQ(stick->Output(), Vec2{});
  scene.input->FeedPointerMove({550, 900});
  scene.Frame();
  EXPECT_TRUE(Near(stick->Output(), {-0.5f, 0}));
  scene.input->FeedPointerUp();
  scene.Frame();
  EXPECT_FALSE(stick->ring->object()->activeSelf());
  EXPECT_EQ(stick->Output(), Vec2{});

  // A touch that begins on a button never moves the stick.
  scene.input->FeedPointerDown({950, 1750});
  // The press needs a frame of its own. Fed together with the move, it would be latched at (600,
  // 900), away from the button, and the stick would start.
  scene.Frame();
  scene.input->FeedPointerMove({600, 900});
  scene.Frame();
  EXPECT_FALSE(stick->joystickEnabled);
  EXPECT_EQ(stick->Output(), Vec2{});
  EXPECT_FALSE(stick->ring->object()->activeSelf());
}

TEST(JoystickTest, FixedStickCarriesTheBaseFieldsForSceneData) {
  // Looked up by name, as text; the fields of the base must be found through the derived type.
  const ComponentType* t = TypeRegistry::Get().Find("FixedJoystick");
  ASSERT_NE(t, nullptr);
  for (const char* field : {"handleRange", "deadZone", "axisOptions", "snapX", "snapY", "ring", "knob",
                            "ignoredLayers", "canvas", "cam"})
    EXPECT_NE(t->FindField(field), nullptr) << field;
  const TypeDesc* axis = t->FindField("axisOptions")->type();
  // Stops here unless there are exactly three values, since the next line reads the third.
  ASSERT_EQ(axis->enumValues.size(), 3u);
  EXPECT_EQ(axis->enumValues[2].first, "Vertical");
}

}  // namespace
}  // namespace hd
