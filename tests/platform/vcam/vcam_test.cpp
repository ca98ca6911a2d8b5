// Virtual cameras driving the rendering camera headless: which camera the
// brain shows, how it blends, follow and warps, noise and impulses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Camera.h"
#include "core/World.h"
#include "platform/vcam/VirtualCameras.h"

namespace hd {
namespace {

// With the fixture's blend time of 1 s, a blend takes four of these frames after the one that
// switches. Sums of 0.25 carry no rounding error, so the tests can name the exact frame in which a
// blend ends.
constexpr float kFrame = 0.25f;  // exact in binary: blend ends land on whole frames

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  // The tolerance holds for each axis by itself, not for the distance between the points. Tests
  // that demand an exact landing or perfect stillness compare with EXPECT_EQ instead.
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// Gives each test a fresh world with one rendering camera and its brain. Tests add virtual
// cameras, change priorities or targets, tick the world, and read the result from the object that
// holds the brain. The world makes all the objects; the pointers here are only for access.
class VcamTest : public ::testing::Test {
 protected:
  VcamTest() {
    InstallVirtualCameras(world);
    SceneObject* o = world.CreateObject("Main Camera");
    o->tag = "MainCamera";
    camera = o->AddComponent<Camera>();
    brain = o->AddComponent<CameraBrain>();
    brain->defaultBlendTime = 1;
  }

  // The default priority scheme of the tests is set through this argument: the highest number is
  // shown, so a camera added with 0 waits until a test raises it.
  VirtualCamera* AddCam(const char* name, Vec3 position, int priority, float fov = 60) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition(position);
    auto* c = o->AddComponent<VirtualCamera>();
    c->priority = priority;
    c->fieldOfView = fov;
    return c;
  }

  // Reads the position the brain wrote to the rendering camera's object, which during a blend
  // differs from that of every virtual camera.
  Vec3 Shown() const { return camera->object()->position(); }

  World world;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(VcamTest, ShowsHighestPriorityAndBlendsOverTheBlendTime) {
  VirtualCamera* a = AddCam("A", {0, 0, 0}, 10, 60);
  VirtualCamera* b = AddCam("B", {10, 0, 0}, 0, 40);
  // Sits between the other two in priority and on the far side of A, so choosing it by mistake
  // would show as a negative x.
  AddCam("C", {-10, 0, 0}, 5);
  world.Tick(kFrame);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_FALSE(brain->IsBlending()) << "the first camera is cut to";
  EXPECT_TRUE(Near(Shown(), {0, 0, 0}));

  // The change takes effect at the next tick. At t = 0.25 the curve gives 3 x 0.0625 - 2 x
  // 0.015625 = 0.15625, which over the 10 units from A to B is x = 1.5625.
  b->priority = 11;
  // EaseInOut over 1 s: the switch frame shows the start, then 3t^2 - 2t^3 per quarter second.
  const float expectedX[] = {0.0f, 1.5625f, 5.0f, 8.4375f};
  for (float x : expectedX) {
    world.Tick(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_TRUE(Near(Shown(), {x, 0, 0})) << "expected x " << x;
  }
  // The fifth tick since the switch brings t to 1, so the blend is over and the view is B's own,
  // without a tolerance.
  world.Tick(kFrame);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Shown(), (Vec3{10, 0, 0})) << "a finished blend lands exactly";
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40) << "the lens comes along";
}

TEST_F(VcamTest, CutAndZeroBlendTimeSwitchInTheSameFrame) {
  AddCam("A", {0, 0, 0}, 10);
  VirtualCamera* b = AddCam("B", {10, 0, 0}, 0);
  VirtualCamera* c = AddCam("C", {0, 0, 10}, 0);
  world.Tick(kFrame);

  // The blend time is still 1 s here, so the immediate switch comes from the style alone. The
  // second half turns this round: an easing style with a time of 0.
  brain->defaultBlendStyle = CameraBlendStyle::Cut;
  b->priority = 11;
  world.Tick(kFrame);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Shown(), (Vec3{10, 0, 0}));

  brain->defaultBlendStyle = CameraBlendStyle::EaseInOut;
  brain->defaultBlendTime = 0;
  // Must exceed the 11 that B now has, since a tie would leave B on show.
  c->priority = 12;
  world.Tick(kFrame);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(Shown(), (Vec3{0, 0, 10}));
}

TEST_F(VcamTest, TiesKeepTheShownCameraAndLostCamerasHandOver) {
  brain->defaultBlendStyle = CameraBlendStyle::Cut;
  VirtualCamera* a = AddCam("A", {0, 0, 0}, 10);
  world.Tick(kFrame);
  // B joins with A's priority only after A has been shown for a frame, so the tie is between a
  // shown camera and a newcomer.
  VirtualCamera* b = AddCam("B", {10, 0, 0}, 10);
  world.Tick(kFrame);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a) << "an equal newcomer does not take over";

  a->priority = 0;
  world.Tick(kFrame);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  // The same tie as before with the roles swapped: B is now the shown one, so neither age nor
  // order of creation decides, only which camera is on show.
  a->priority = 10;
  world.Tick(kFrame);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b) << "raising to a tie does not take over either";

  b->object()->SetActive(false);
  world.Tick(kFrame);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a) << "a switched-off camera is not live";

  // B is already switched off, so destroying A leaves no live camera. A stood at the origin, which
  // is why the view is expected to remain there.
  world.Destroy(a->object());
  world.Tick(kFrame);
  world.Tick(kFrame);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(Shown(), (Vec3{0, 0, 0})) << "with nothing live the camera stays put";
}

TEST_F(VcamTest, SwitchMidBlendBlendsOnFromTheCurrentView) {
  brain->defaultBlendStyle = CameraBlendStyle::Linear;
  AddCam("A", {0, 0, 0}, 10);
  VirtualCamera* b = AddCam("B", {10, 0, 0}, 0);
  VirtualCamera* c = AddCam("C", {-10, 0, 0}, 0);
  world.Tick(kFrame);
  b->priority = 11;
  world.Tick(kFrame);
  world.Tick(kFrame);
  // The third tick after the switch is t = 0.5, since the first one shows t = 0: linear from 0 to
  // 10 gives x = 5.
  world.Tick(kFrame);
  ASSERT_TRUE(Near(Shown(), {5, 0, 0}));

  // The new blend starts from the view at x = 5, not from B at 10. Its first frame shows that
  // start, and the next is 5 + 0.25 x (-10 - 5) = 1.25.
  c->priority = 12;
  world.Tick(kFrame);
  EXPECT_TRUE(Near(Shown(), {5, 0, 0})) << "no jump at the switch";
  world.Tick(kFrame);
  EXPECT_TRUE(Near(Shown(), {1.25f, 0, 0})) << "a quarter of the way from 5 to -10";
}

TEST(BlendCurveTest, EveryStyleRunsFromStartToEndWithoutTurningBack) {
  // The middle key lies exactly at 0.5, so the expected 0.9 is a key's own value and does not
  // depend on how the curve runs between keys.
  const std::vector<Vec2> custom{{0, 0}, {0.5f, 0.9f}, {1, 1}};
  struct Case {
    CameraBlendStyle style;
    float atHalf;
  };
  const Case cases[] = {
      {CameraBlendStyle::Linear, 0.5f},  {CameraBlendStyle::EaseInOut, 0.5f}, {CameraBlendStyle::EaseIn, 0.625f},
      {CameraBlendStyle::EaseOut, 0.375f}, {CameraBlendStyle::HardIn, 0.125f},  {CameraBlendStyle::HardOut, 0.875f},
      {CameraBlendStyle::Custom, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    EXPECT_FLOAT_EQ(EvaluateBlend(c.style, 0, custom), 0);
    EXPECT_FLOAT_EQ(EvaluateBlend(c.style, 1, custom), 1);
    EXPECT_NEAR(EvaluateBlend(c.style, 0.5f, custom), c.atHalf, 1e-6f);
    float last = 0;
    for (int i = 1; i <= 100; ++i) {
      const float w = EvaluateBlend(c.style, static_cast<float>(i) / 100.0f, custom);
      // The small slack absorbs float rounding between neighbouring samples; a real step backwards
      // still fails.
      EXPECT_GE(w, last - 1e-6f);
      last = w;
    }
  }
  // Cut has full weight from the very start, so it cannot join the table, where each style must
  // give 0 at 0.
  EXPECT_FLOAT_EQ(EvaluateBlend(CameraBlendStyle::Cut, 0), 1);
  EXPECT_FLOAT_EQ(EvaluateBlend(CameraBlendStyle::Custom, 0.5f), 0.5f) << "no keys: linear";
}

TEST_F(VcamTest, FollowDampsButATargetWarpIsNotDampedAcross) {
  SceneObject* target = world.CreateObject("target");
  VirtualCamera* told = AddCam("told", {}, 10);
  // Never shown, as its priority is lower, yet its state is updated each tick, so it can serve as
  // the comparison for the camera that is told of the warp.
  VirtualCamera* untold = AddCam("untold", {}, 0);
  for (VirtualCamera* c : {told, untold}) {
    c->follow = target;
    c->lookAt = target;
    c->followOffset = {0, 5, -10};
  }
  world.Tick(kFrame);
  EXPECT_TRUE(Near(told->state().position, {0, 5, -10})) << "starts on its goal";
  EXPECT_TRUE(Near(told->state().rotation.Forward(), Vec3{0, -5, 10}.Normalized()));
  EXPECT_TRUE(Near(Shown(), {0, 5, -10}));

  target->SetPosition({10, 0, 0});
  world.Tick(kFrame);
  const float x = told->state().position.x;
  EXPECT_GT(x, 1.0f);
  EXPECT_LT(x, 9.0f) << "damping lags behind a moving target";
  // Ten seconds of frames let the damping settle, so that the warp below starts from a camera at
  // rest on its goal.
  for (int i = 0; i < 40; ++i) world.Tick(kFrame);
  EXPECT_TRUE(Near(told->state().position, {10, 5, -10}, 1e-3f));

  const Vec3 jump{100, 0, 50};
  // The target moves first, then the notice gives the same offset, both before the next tick. The
  // goal becomes {110, 5, 40}; the told camera is there at once, while the other starts near x =
  // 10 and must still be short of 90.
  target->SetPosition(target->position() + jump);
  told->OnTargetObjectWarped(target, jump);
  untold->OnTargetObjectWarped(world.CreateObject("other"), jump);  // not its target: ignored
  world.Tick(kFrame);
  EXPECT_TRUE(Near(told->state().position, Vec3{10, 5, -10} + jump, 1e-3f)) << "jumps along with its target";
  EXPECT_TRUE(Near(told->object()->position(), told->state().position)) << "the camera's object follows";
  EXPECT_LT(untold->state().position.x, 90.0f) << "without the notice it damps across the jump";
}

TEST_F(VcamTest, NoiseGainZeroIsPerfectlyStillAndNoiseRepeats) {
  // Adds a camera at a fixed pose and runs one second of frames. With a gain of 0 each frame must
  // equal that pose exactly. The camera is returned so that the caller can raise the gain
  // afterwards.
  auto run = [](World& w, CameraBrain& brain, std::vector<Vec3>& shown, float gain) {
    SceneObject* o = w.CreateObject("noisy");
    o->SetPosition({1, 2, 3});
    o->SetRotation(Quat::Euler(30, 45, 0));
    auto* c = o->AddComponent<VirtualCamera>();
    c->priority = 10;
    c->GetNoise()->amplitudeGain = gain;
    for (int i = 0; i < 30; ++i) {
      w.Tick(1.0f / 30.0f);
      shown.push_back(brain.object()->position());
      if (gain == 0) {
        EXPECT_EQ(brain.object()->position(), (Vec3{1, 2, 3}));
        EXPECT_EQ(brain.object()->rotation(), Quat::Euler(30, 45, 0));
      }
    }
    return c;
  };
  std::vector<Vec3> still, shaken, again;
  VirtualCamera* c = run(world, *brain, still, 0);

  c->GetNoise()->amplitudeGain = 0.4f;
  float largest = 0;
  for (int i = 0; i < 30; ++i) {
    world.Tick(1.0f / 30.0f);
    const Vec3 d = Shown() - Vec3{1, 2, 3};
    largest = std::max(largest, d.Length());
    shaken.push_back(Shown());
  }
  EXPECT_GT(largest, 0.005f) << "a gain shakes";
  // The bound is 0.4 x 0.25 x 1.414, about 0.141, plus a little for rounding.
  EXPECT_LE(largest, 0.4f * 0.25f * std::sqrt(2.0f) + 1e-4f) << "within amplitude x gain";
  c->GetNoise()->amplitudeGain = 0;
  world.Tick(1.0f / 30.0f);
  EXPECT_EQ(Shown(), (Vec3{1, 2, 3})) << "back to 0: back to still, nothing built up";

  // The same frames in a fresh world shake the same way.
  World other;
  SceneObject* o = other.CreateObject("Main Camera");
  auto* otherBrain = o->AddComponent<CameraBrain>();
  std::vector<Vec3> ignored;
  // The still second comes first here too, so the shaking starts after the same number of frames
  // as in the first world. Without it the two recordings would not cover the same stretch of time.
  VirtualCamera* oc = run(other, *otherBrain, ignored, 0);
  oc->GetNoise()->amplitudeGain = 0.4f;
  for (int i = 0; i < 30; ++i) {
    other.Tick(1.0f / 30.0f);
    again.push_back(o->position());
  }
  // Compares exactly, float for float: noise drawn from a random source or the clock would fail
  // here.
  EXPECT_EQ(again, shaken);
}

TEST_F(VcamTest, ImpulseShakesListeningCamerasOnItsChannelAndDiesAway) {
  constexpr float kStep = 0.05f;
  VirtualCamera* hears = AddCam("hears", {0, 0, 0}, 10);
  VirtualCamera* deaf = AddCam("deaf", {5, 0, 0}, 0);
  VirtualCamera* otherChannel = AddCam("other channel", {-5, 0, 0}, 0);
  hears->object()->AddComponent<CameraImpulseListener>();
  // A listener alone is not enough: this mask leaves out the channel the source sends on, so the
  // camera must stay as still as the one without a listener.
  otherChannel->object()->AddComponent<CameraImpulseListener>()->channelMask = 2;
  auto* source = world.CreateObject("impulse")->AddComponent<CameraImpulseSource>();
  world.Tick(kStep);

  source->GenerateImpulse(0);
  EXPECT_EQ(world.Get<VirtualCameraSystem>()->impulseCount(), 0u) << "strength 0 sends nothing";

  source->GenerateImpulse(1);
  float moved = 0;
  for (int i = 0; i < 3; ++i) {  // ages 0.05 .. 0.15 of a 0.2 s impulse
    world.Tick(kStep);
    moved = std::max(moved, Vec3::Distance(hears->state().position, {0, 0, 0}));
    EXPECT_EQ(deaf->state().position, (Vec3{5, 0, 0}));
    EXPECT_EQ(otherChannel->state().position, (Vec3{-5, 0, 0}));
  }
  EXPECT_GT(moved, 0.05f);
  EXPECT_LE(moved, 0.25f + 1e-4f) << "peaks at the velocity's length";
  EXPECT_TRUE(Near(Shown(), hears->state().position)) << "the shake reaches the rendering camera";
  // The shake lives in the camera's state only. Written to the object, it would become part of the
  // pose the next frame starts from.
  EXPECT_EQ(hears->object()->position(), (Vec3{0, 0, 0})) << "the camera's object is not shaken";

  // These two steps bring the age to 0.20 and 0.25 s, so the second is past the end however the
  // first one rounds.
  world.Tick(kStep);
  world.Tick(kStep);
  EXPECT_EQ(hears->state().position, (Vec3{0, 0, 0})) << "over after its duration";
  EXPECT_EQ(world.Get<VirtualCameraSystem>()->impulseCount(), 0u);
}

TEST(VcamInstallTest, CameraComponentsBringTheSystemAlong) {
  World world;  // nothing installed by hand
  SceneObject* cam = world.CreateObject("cam");
  cam->SetPosition({3, 0, 0});
  cam->AddComponent<VirtualCamera>();
  SceneObject* shown = world.CreateObject("shown");
  shown->AddComponent<CameraBrain>();
  VirtualCameraSystem* system = world.Get<VirtualCameraSystem>();
  ASSERT_NE(system, nullptr);
  // Installing again returns the system that the components brought along, so calling it by hand
  // after adding them does no harm.
  EXPECT_EQ(&InstallVirtualCameras(world), system) << "installs once";
  world.Tick(kFrame);
  EXPECT_EQ(shown->position(), (Vec3{3, 0, 0}));
}

}  // namespace
}  // namespace hd
