// The machine's movement: speed from the stick, the running switch and its
// engine sounds, turning, the hover spring, the pull without ground and the
// stop at an edge.
#include "MachineFixture.h"

#include "shell/SFXManager.h"

namespace hd::test {
namespace {

class ControllerTest : public MachineTest {
 protected:
  ControllerTest() {
    Ground();
    Stick();
    Machine();
    controller->OnRunBegin.Add([this] { ++runBegins; });
    controller->OnRunEnd.Add([this] { ++runEnds; });
    Frame();
  }
  // Holds the stick at `deflection` (of a 100 px half ring) from a fresh touch.
  void Hold(Vec2 deflection) { Drag({500, 500}, deflection * 100); }
  float IdleVolume() const { return controller->tractorIdleSFX->volume; }
  float RunVolume() const { return controller->tractorMoveSFX->volume; }

  int runBegins = 0, runEnds = 0;
};

TEST_F(ControllerTest, StartsIdleOnTheSpringWithTheIdleEngineSounding) {
  EXPECT_TRUE(controller->canMove);
  EXPECT_TRUE(controller->isControlled);
  EXPECT_EQ(IdleVolume(), 1);
  EXPECT_EQ(RunVolume(), 0);
  EXPECT_TRUE(controller->tractorIdleSFX->isPlaying());
  EXPECT_TRUE(controller->tractorMoveSFX->isPlaying());
  Frames(200);
  // The spring settles where the ground probe's sphere travels playerHeight.
  EXPECT_TRUE(controller->isGrounded);
  EXPECT_NEAR(controller->rayHit.distance, controller->playerHeight, 0.02f);
  EXPECT_EQ(controller->rayHit.collider, nullptr);  // no collider is held across frames
  EXPECT_NEAR(body->velocity().Length(), 0, 0.01f);
}

TEST_F(ControllerTest, FullDeflectionRunsOnceAndSwapsTheEngineSounds) {
  Hold({0, 1});
  float last = 0;
  while (runBegins == 0 && controller->curMovementSpeed < 5) {
    EXPECT_GE(controller->curMovementSpeed, last);
    last = controller->curMovementSpeed;
    Frame();
  }
  EXPECT_EQ(runBegins, 1);
  EXPECT_TRUE(controller->isRunning);
  EXPECT_GE(controller->curMovementSpeed, controller->runningThreshold);
  const double begun = world.time();
  while (world.time() < begun + 0.2 - 1e-6) Frame();
  EXPECT_NEAR(RunVolume(), 0.5f, 0.06f);  // halfway through the 0.4 s fade in
  EXPECT_NEAR(IdleVolume(), 0, 1e-3f);    // the 0.2 s fade out is (about) done
  Frames(20);
  EXPECT_EQ(RunVolume(), 1);
  EXPECT_NEAR(controller->curMovementSpeed, 5, 1e-3f);
  EXPECT_NEAR(body->velocity().z, 5, 0.1f);
  EXPECT_NEAR(body->velocity().x, 0, 1e-3f);
  EXPECT_EQ(runBegins, 1);
  EXPECT_EQ(runEnds, 0);

  Release();
  Frames(30);
  EXPECT_EQ(runEnds, 1);
  EXPECT_FALSE(controller->isRunning);
  EXPECT_EQ(IdleVolume(), 1);
  EXPECT_EQ(RunVolume(), 0);
  EXPECT_NEAR(body->velocity().Length(), 0, 0.05f);
}

TEST_F(ControllerTest, TargetSpeedGrowsWithTheSquareOfTheDeflection) {
  struct Case {
    Vec2 deflection;
    float speed;
    bool turns;
  };
  const Case cases[] = {
      {{0.5f, 0}, 1.25f, true},     // half deflection in any direction
      {{0, -0.5f}, 1.25f, true},
      {{0.63f, 0.63f}, 5 * 0.7938f, true},  // a square just below 0.8 never runs
      {{0.09f, 0}, 5 * 0.0081f, false},      // drives, but too little to turn
  };
  for (const Case& c : cases) {
    const Quat before = controller->object()->rotation();
    Hold(c.deflection);
    Frames(60);
    EXPECT_NEAR(controller->curMovementSpeed, c.speed, 1e-3f) << c.deflection.x << ", " << c.deflection.y;
    EXPECT_FALSE(controller->isRunning);
    EXPECT_EQ(Quat::Angle(before, controller->object()->rotation()) > 1, c.turns);
    Release();
    Frames(30);
  }
  EXPECT_EQ(runBegins, 0);
}

TEST_F(ControllerTest, TurnsTowardTheStickAsSeenFromTheCamera) {
  camera->object()->SetEulerAngles({20, 90, 0});  // looking along +x: its right is -z
  controller->mainCamera = camera->object();      // as the rig hands it over
  Hold({1, 0});
  Frames(60);
  EXPECT_TRUE(Near(controller->object()->forward(), {0, 0, -1}, 1e-3f));
  EXPECT_NEAR(body->velocity().z, -5, 0.1f);
}

TEST_F(ControllerTest, AtTheEdgeItStopsDeadTurnsAndDrivesOffOnceGroundIsAhead) {
  // Ground ends 1 ahead of the machine: the ahead probe (1.2 in front, 0.3 wide) sees nothing.
  world.DestroyImmediate(world.Find("Ground"));
  Box("Ledge", {0, -0.5f, -5}, {10, 1, 11.5f}, kGroundLayer);  // top at y 0, from z -10.75 to 0.75
  Frames(100);
  Hold({0, 1});
  Frames(40);
  EXPECT_FALSE(controller->futureGround);
  EXPECT_NEAR(body->velocity().Length(), 0, 1e-3f);
  EXPECT_NEAR(controller->object()->position().z, 0, 0.01f);

  const Vec3 lastGround = controller->futGroundPos;
  Release();
  Hold({0, -1});  // turning round finds the ledge ahead again
  Frames(60);
  EXPECT_TRUE(controller->futureGround);
  EXPECT_LT(body->velocity().z, -4);
  EXPECT_TRUE(Near(controller->object()->forward(), {0, 0, -1}, 1e-2f));

  Release();
  controller->futGroundPos = lastGround;
  controller->ResetPlayerToLastKnowPosition();
  EXPECT_TRUE(Near(controller->object()->position(), lastGround));
  EXPECT_EQ(body->velocity(), Vec3::Zero());
}

TEST_F(ControllerTest, WithoutGroundBelowItIsPulledDownHardAndWithoutControlLeftAlone) {
  world.DestroyImmediate(world.Find("Ground"));
  Frame();
  Frame();
  EXPECT_FALSE(controller->isGrounded);
  // One step of -700 per second squared, on top of the velocity reset to zero.
  EXPECT_NEAR(body->velocity().y, -700 * kFrame, 0.05f);

  controller->SetControlled(false);
  body->SetVelocity({0, -1, 0});
  Frame();
  EXPECT_EQ(body->velocity(), Vec3::Zero());  // velocity held at zero, no pull
  Frame();
  EXPECT_EQ(body->velocity(), Vec3::Zero());
}

TEST_F(ControllerTest, CanMoveFalseHoldsItInPlaceButItStillTurnsAndRevs) {
  controller->SetCanMove(false);
  Hold({1, 0});
  Frames(60);
  EXPECT_NEAR(body->velocity().x, 0, 1e-3f);
  EXPECT_EQ(runBegins, 1);
  EXPECT_TRUE(Near(controller->object()->forward(), {1, 0, 0}, 1e-3f));
}

TEST(ControllerSoundTest, MutingStopsBothEngineSoundsAndUnmutingStartsThemAgain) {
  MachineWorld w;
  SceneObject* sfxObject = w.Holder("SFX");
  auto* sfx = sfxObject->AddComponent<SFXManager>();
  sfx->Sources = {w.world.CreateObject("Source", sfxObject)->AddComponent<SoundPlayer>()};
  sfxObject->SetActive(true);
  w.prefs->Set("SFX_STATE", 0);  // muted from the start
  w.Ground();
  w.Stick();
  w.Machine();
  w.Frame();
  SoundPlayer* idle = w.controller->tractorIdleSFX.Get();
  SoundPlayer* run = w.controller->tractorMoveSFX.Get();
  EXPECT_FALSE(idle->isPlaying());
  EXPECT_FALSE(run->isPlaying());
  sfx->SetMute(false);
  EXPECT_TRUE(idle->isPlaying());
  EXPECT_TRUE(run->isPlaying());
  EXPECT_EQ(idle->volume, 1);
  sfx->SetMute(true);
  EXPECT_FALSE(idle->isPlaying());
  EXPECT_FALSE(run->isPlaying());
}

}  // namespace
}  // namespace hd::test
