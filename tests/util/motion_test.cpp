// The small motion behaviours scene data puts on decoration: eased turns,
// floats, spins, followers, transform commands, random looks and fades.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/AnimationController.h"
#include "core/Log.h"
#include "core/MaterialLibrary.h"
#include "core/MeshRenderer.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "util/FadebleObject.h"
#include "util/FloatingAnimation.h"
#include "util/Follow.h"
#include "util/FollowTarget.h"
#include "util/RandomAnimation.h"
#include "util/RotationEaseAnimation.h"
#include "util/Rotator.h"
#include "util/TransformControls.h"
#include "util/TransformHelperScript.h"

namespace hd {
namespace {

bool Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

// Degrees of yaw of a rotation that turns about y only.
float Yaw(const Quat& q) { return Quat::Angle(Quat::Identity(), q) * (q.y * q.w >= 0 ? 1.0f : -1.0f); }
// The yaw a normalised lerp between two yaws gives at t (not linear in the angle but at 0, 0.5 and 1).
float NlerpYaw(float from, float to, float t) {
  return Yaw(Quat::LerpUnclamped(Quat::Euler(0, from, 0), Quat::Euler(0, to, 0), t));
}

class MotionTest : public ::testing::Test {
 protected:
  MotionTest() {
    Log::SetEcho(false);
    Log::Clear();
  }
  ~MotionTest() override { Log::SetEcho(true); }
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }
  World world;
};

// ---------------------------------------------------------------- RotationEaseAnimation

class RotationEaseTest : public MotionTest {
 protected:
  RotationEaseTest() {
    turned = world.CreateObject("Arm");
    anim = world.CreateObject("Swing")->AddComponent<RotationEaseAnimation>();
    anim->targetTransform = turned;
    anim->targetEuler = {0, 90, 0};
    anim->motionDuration = 1;
    anim->motionType.MotionType = MotionType::Linear;
    Frames(1);  // the scene starts: the initial pose is recorded
  }
  float Angle() const { return Yaw(turned->localRotation()); }
  SceneObject* turned = nullptr;
  RotationEaseAnimation* anim = nullptr;
};

TEST_F(RotationEaseTest, ALoopSwingsThereAndBackWithoutPausingAtEitherEnd) {
  anim->loop = true;
  anim->GoToTargetRotation();
  EXPECT_EQ(anim->curRotation, 1);
  // Frames of 0.25 s: (seconds since the call, yaw, heading).
  const struct {
    int frames;
    float yaw;
    int heading;
  } steps[] = {{2, 45, 1},  {2, 90, 0}, {1, NlerpYaw(90, 0, 0.25f), 0}, {1, 45, 0}, {2, 0, 1},
               {1, NlerpYaw(0, 90, 0.25f), 1}, {3, 90, 0}, {4, 0, 1}};
  for (const auto& s : steps) {
    Frames(s.frames);
    EXPECT_NEAR(Angle(), s.yaw, 0.01f) << "at " << world.time();
    EXPECT_EQ(anim->curRotation, s.heading) << "at " << world.time();
  }
}

TEST_F(RotationEaseTest, TheEaseShapesTheTurnAndElasticOvershoots) {
  const struct {
    MotionType type;
    float yawAtHalf;  // the nlerp of 90 degrees at the eased value
  } cases[] = {{MotionType::Linear, 45},
               {MotionType::EaseIn, NlerpYaw(0, 90, 0.25f)},  // 0.5 squared
               {MotionType::EaseOut, NlerpYaw(0, 90, 0.75f)}};
  for (const auto& c : cases) {
    turned->SetLocalRotation(Quat::Identity());
    anim->motionType.MotionType = c.type;
    anim->GoToTargetRotation();
    Frames(2);
    EXPECT_NEAR(Angle(), c.yawAtHalf, 0.05f) << static_cast<int>(c.type);
    Frames(2);
    EXPECT_NEAR(Angle(), 90, 0.01f);  // exactly the target at the end
  }
  // Unclamped: an elastic ease turns past the target before it settles.
  turned->SetLocalRotation(Quat::Identity());
  anim->motionType.MotionType = MotionType::EaseOutElastic;
  anim->GoToTargetRotation();
  float most = 0;
  for (int i = 0; i < 20; ++i) {
    world.Tick(0.05f);
    most = std::max(most, Angle());
  }
  EXPECT_GT(most, 95);
  EXPECT_NEAR(Angle(), 90, 0.01f);
}

TEST_F(RotationEaseTest, OverlappingMovesBothKeepRunningAndLooping) {
  anim->loop = true;
  anim->GoToTargetRotation();
  Frames(2);
  anim->GoToInitialRotation();  // does not stop the first
  EXPECT_EQ(world.sequences().ActiveCount(), 2u);
  Frames(20);
  EXPECT_EQ(world.sequences().ActiveCount(), 2u);  // each loop restarts itself
}

TEST_F(RotationEaseTest, ADurationOfNoTimeTurnsAtOnceAndALoopFlipsOnceAFrame) {
  for (float duration : {0.0f, -1.0f}) {
    anim->motionDuration = duration;
    anim->loop = false;
    turned->SetLocalRotation(Quat::Identity());
    anim->GoToTargetRotation();
    EXPECT_NEAR(Angle(), 90, 0.01f);
    EXPECT_EQ(world.sequences().ActiveCount(), 0u);
  }
  anim->loop = true;
  anim->GoToInitialRotation();  // would recurse without end if the swing back came at once
  EXPECT_NEAR(Angle(), 0, 0.01f);
  for (float expected : {90.0f, 0.0f, 90.0f}) {
    Frames(1);
    EXPECT_NEAR(Angle(), expected, 0.01f);
  }
  EXPECT_EQ(world.sequences().ActiveCount(), 1u);
}

TEST_F(RotationEaseTest, AGoneTargetEndsTheMoveAndItsLoop) {
  anim->loop = true;
  anim->GoToTargetRotation();
  Frames(1);
  world.Destroy(turned);
  Frames(2);
  EXPECT_EQ(world.sequences().ActiveCount(), 0u);
}

// ---------------------------------------------------------------- FloatingAnimation

TEST_F(MotionTest, AFloatGoesBackAndForthAndKeepsItsSideAcrossASwitchOff) {
  SceneObject* o = world.CreateObject("Gem");
  o->SetActive(false);
  o->SetLocalPosition({0, 1, 0});
  auto* f = o->AddComponent<FloatingAnimation>();
  f->targetPos = {0, 2, 0};
  f->durationToTargetPos = 1;
  o->SetActive(true);
  EXPECT_TRUE(Near(f->startPos, {0, 1, 0}));
  const float heights[] = {1.25f, 1.5f, 1.75f, 2, 1.75f, 1.5f, 1.25f, 1, 1.25f};
  for (float h : heights) {
    Frames(1);
    EXPECT_NEAR(o->localPosition().y, h, 1e-4f) << "at " << world.time();
  }
  // Off halfway up: the next switch-on starts from there and still heads up.
  Frames(1);
  o->SetActive(false);
  EXPECT_TRUE(f->isAtStart);
  o->SetActive(true);
  EXPECT_TRUE(Near(f->startPos, {0, 1.5f, 0}));
  Frames(4);  // a pass takes its whole duration, however short the way
  EXPECT_NEAR(o->localPosition().y, 2, 1e-4f);
}

TEST_F(MotionTest, ARandomStartPutsAboutHalfTheFloatsAtTheFarEndHeadingBack) {
  std::vector<FloatingAnimation*> floats;
  SceneObject* holder = world.CreateObject("Row");
  holder->SetActive(false);
  for (int i = 0; i < 40; ++i) {
    SceneObject* o = world.CreateObject("Gem", holder);
    auto* f = o->AddComponent<FloatingAnimation>();
    f->targetPos = {0, 1, 0};
    f->durationToTargetPos = 1;
    f->randomStartPos = true;
    floats.push_back(f);
  }
  holder->SetActive(true);
  int atFarEnd = 0;
  for (FloatingAnimation* f : floats) {
    const bool far = !f->isAtStart;
    atFarEnd += far;
    EXPECT_NEAR(f->object()->localPosition().y, far ? 1 : 0, 1e-5f);
    EXPECT_TRUE(Near(f->startPos, {0, 0, 0}));  // recorded before the jump
  }
  EXPECT_GT(atFarEnd, 10);
  EXPECT_LT(atFarEnd, 30);
  Frames(4);  // one pass: each is now at the other end
  for (FloatingAnimation* f : floats) EXPECT_NEAR(f->object()->localPosition().y, f->isAtStart ? 0 : 1, 1e-5f);
}

TEST_F(MotionTest, AFloatOfNoTimeFlipsOnceAFrame) {
  SceneObject* o = world.CreateObject("Gem");
  o->SetActive(false);
  auto* f = o->AddComponent<FloatingAnimation>();
  f->targetPos = {0, 1, 0};
  o->SetActive(true);  // would never return if each pass started the next at once
  EXPECT_NEAR(o->localPosition().y, 1, 1e-6f);
  Frames(1);
  EXPECT_NEAR(o->localPosition().y, 0, 1e-6f);
  Frames(1);
  EXPECT_NEAR(o->localPosition().y, 1, 1e-6f);
}

// ---------------------------------------------------------------- Rotator, Follow, FollowTarget

TEST_F(MotionTest, ARotatorSpinsByItsRateTimesFrameTime) {
  SceneObject* o = world.CreateObject("Fan");
  o->AddComponent<Rotator>()->EulerAngles = {0, 90, 0};
  Frames(25, 0.02f);
  EXPECT_NEAR(Yaw(o->localRotation()), 45, 0.05f);
  world.SetTimeScale(0);  // game time: a paused clock stops it
  Frames(10, 0.02f);
  EXPECT_NEAR(Yaw(o->localRotation()), 45, 0.05f);
}

TEST_F(MotionTest, FollowCopiesTheAxesItsFlagsName) {
  const struct {
    bool horizontal, vertical;
    Vec3 expected;
  } cases[] = {{true, true, {1, 2, 3}}, {true, false, {1, 8, 3}}, {false, true, {7, 2, 9}}, {false, false, {7, 8, 9}}};
  SceneObject* target = world.CreateObject("Target");
  target->SetPosition({1, 2, 3});
  for (const auto& c : cases) {
    SceneObject* o = world.CreateObject("Follower");
    o->SetPosition({7, 8, 9});
    auto* f = o->AddComponent<Follow>();
    f->target = target;
    f->horizontal = c.horizontal;
    f->vertical = c.vertical;
    Frames(1);
    EXPECT_TRUE(Near(o->position(), c.expected)) << c.horizontal << c.vertical;
  }
}

// Moves the target in the sequence pass of every frame: after the frame
// updates, before the late updates.
struct TargetMover : Behaviour {
  Ref<SceneObject> target;
  float x = 0;
  TimedSequence C_Move() {
    while (SceneObject* o = target.Get()) {
      x += 1;
      o->SetPosition({x, 0, 0});
      co_await NextFrame();
    }
  }
};

TEST_F(MotionTest, FollowTargetActsOnlyAtTheStepItsUpdateModeNames) {
  world.SetFixedDeltaTime(1);  // no physics step in frames of 0.25 s until a second has passed
  SceneObject* target = world.CreateObject("Target");
  FollowTarget* followers[3];
  for (auto mode : {FollowTarget::UpdateMode::Frame, FollowTarget::UpdateMode::PhysicsStep,
                    FollowTarget::UpdateMode::AfterFrame}) {
    auto* f = world.CreateObject("Follower")->AddComponent<FollowTarget>();
    f->object()->SetPosition({-5, -5, -5});
    f->target = target;
    f->updateMode = mode;
    followers[static_cast<int>(mode)] = f;
  }
  auto* plain = world.CreateObject("Plain")->AddComponent<Follow>();
  plain->target = target;
  plain->horizontal = true;
  Frames(1);
  auto* mover = world.CreateObject("Mover")->AddComponent<TargetMover>();
  mover->target = target;
  mover->StartSequence(mover->C_Move());  // target at x = 1
  Frames(1);                              // x = 2 after the frame updates
  EXPECT_NEAR(followers[0]->object()->position().x, 1, 1e-5f);   // Frame: before the move
  EXPECT_NEAR(followers[1]->object()->position().x, -5, 1e-5f);  // PhysicsStep: no step yet
  EXPECT_NEAR(followers[2]->object()->position().x, 2, 1e-5f);   // AfterFrame: after it
  Frames(2);  // the physics step of the fourth frame comes before its move
  EXPECT_NEAR(followers[1]->object()->position().x, 3, 1e-5f);
  // A gone target leaves each follower where it was.
  world.DestroyImmediate(target);
  Frames(8);
  EXPECT_NEAR(followers[0]->object()->position().x, 3, 1e-5f);
  EXPECT_NEAR(followers[1]->object()->position().x, 3, 1e-5f);
  EXPECT_NEAR(followers[2]->object()->position().x, 4, 1e-5f);
  EXPECT_NEAR(plain->object()->position().x, 3, 1e-5f);  // stays where it was last put
}

TEST_F(MotionTest, FollowTargetTakesTheWholeRotationOrTheChosenAngles) {
  SceneObject* target = world.CreateObject("Target");
  target->SetPosition({1, 2, 3});
  target->SetEulerAngles({20, 70, 10});
  const struct {
    bool followRotation, customRotation, x, y, z;
    Vec3 expected;
  } cases[] = {
      {false, true, false, true, false, {30, 70, 15}},   // heading only; own tilt kept
      {false, true, true, false, true, {20, 40, 10}},
      {true, true, false, true, false, {20, 70, 10}},    // the whole rotation wins
      {false, false, true, true, true, {30, 40, 15}},    // rotation left alone
  };
  for (const auto& c : cases) {
    SceneObject* o = world.CreateObject("Follower");
    o->SetEulerAngles({30, 40, 15});
    auto* f = o->AddComponent<FollowTarget>();
    f->target = target;
    f->followRotation = c.followRotation;
    f->customRotation = c.customRotation;
    f->followXRotation = c.x;
    f->followYRotation = c.y;
    f->followZRotation = c.z;
    Frames(1);
    EXPECT_TRUE(Near(o->position(), {1, 2, 3}));
    EXPECT_EQ(o->rotation(), Quat::Euler(c.expected)) << c.expected.x << " " << c.expected.y << " " << c.expected.z;
  }
}

// ---------------------------------------------------------------- TransformControls

TEST_F(MotionTest, TransformCommandsReparentAndPlaceTheObject) {
  SceneObject* o = world.CreateObject("Crate");
  o->SetPosition({1, 0, 0});
  auto* controls = o->AddComponent<TransformControls>();
  SceneObject* hand = world.CreateObject("Hand");
  hand->SetPositionAndRotation({0, 2, 0}, Quat::Euler(0, 90, 0));

  controls->SetParent(hand);
  EXPECT_EQ(o->parent(), hand);
  EXPECT_TRUE(Near(o->position(), {1, 0, 0}));
  controls->SetParentAndResetTransform(hand);
  EXPECT_TRUE(Near(o->position(), {0, 2, 0}));
  EXPECT_EQ(o->rotation(), hand->rotation());
  controls->SetParent(nullptr);  // back to the scene root, where it is
  EXPECT_EQ(o->parent(), nullptr);
  EXPECT_TRUE(Near(o->position(), {0, 2, 0}));

  SceneObject* spot = world.CreateObject("Spot");
  spot->SetPositionAndRotation({5, 0, 5}, Quat::Euler(0, 45, 0));
  controls->SetPositionToTarget(spot);
  EXPECT_TRUE(Near(o->position(), {5, 0, 5}));
  EXPECT_EQ(o->rotation(), Quat::Euler(0, 90, 0));
  controls->SetPositionAndRotationToTarget(spot);
  EXPECT_EQ(o->rotation(), spot->rotation());
  controls->SetPositionAndRotationToTarget(nullptr);  // a gone target: nothing
  EXPECT_TRUE(Near(o->position(), {5, 0, 5}));
  // Under its own child it cannot go; the refused call keeps its place.
  SceneObject* child = world.CreateObject("Child", o);
  controls->SetParentAndResetTransform(child);
  EXPECT_EQ(o->parent(), nullptr);
  EXPECT_TRUE(Near(o->position(), {5, 0, 5}));
}

// ---------------------------------------------------------------- TransformHelperScript

TEST_F(MotionTest, RandomScaleSharesOneValueOverTheChosenAxesAndRotateStaysInRange) {
  auto* helper = world.CreateObject("Props")->AddComponent<TransformHelperScript>();
  for (int i = 0; i < 20; ++i) {
    SceneObject* o = world.CreateObject("Bush");
    o->SetLocalScale({1, 3, 1});
    helper->transforms.push_back(o);
  }
  helper->transforms.push_back(nullptr);  // a gone object is skipped
  helper->axis = {1, 0, 1};
  helper->scale = {0.8f, 1.2f};
  helper->minRot = {5, 10, 0};
  helper->maxRot = {20, 80, 0};
  helper->RandomScale();
  helper->RandomRotate();
  std::set<float> seen;
  for (const Ref<SceneObject>& ref : helper->transforms) {
    if (!ref) continue;
    const Vec3 s = ref->localScale();
    EXPECT_EQ(s.x, s.z);
    EXPECT_GE(s.x, 0.8f);
    EXPECT_LE(s.x, 1.2f);
    EXPECT_EQ(s.y, 3);
    seen.insert(s.x);
    const Vec3 e = ref->eulerAngles();
    EXPECT_GE(e.x, 5 - 0.01f);
    EXPECT_LE(e.x, 20 + 0.01f);
    EXPECT_GE(e.y, 10 - 0.01f);
    EXPECT_LE(e.y, 80 + 0.01f);
    EXPECT_NEAR(std::fmod(e.z + 180, 360) - 180, 0, 0.01f);
  }
  EXPECT_GT(seen.size(), 15u);  // one draw per object
}

// ---------------------------------------------------------------- RandomAnimation

TEST_F(MotionTest, RandomAnimationStartsCopiesInDifferentStatesAndPlaces) {
  std::set<std::string> states;
  std::set<int> tenths;
  for (int i = 0; i < 30; ++i) {
    SceneObject* o = world.CreateObject("Flag");
    o->SetActive(false);
    auto* controller = o->AddComponent<AnimationController>();
    controller->clips = {{"sway", 1, true, {}, {}}};
    controller->states = {{"Idle", "", 1}, {"SwayA", "sway", 1}, {"SwayB", "sway", 1}};
    o->AddComponent<RandomAnimation>()->animationTriggers = {"SwayA", "SwayB"};
    o->SetActive(true);
    states.insert(std::string(controller->currentState()));
    tenths.insert(static_cast<int>(controller->normalizedTime() * 10));
  }
  EXPECT_EQ(states, (std::set<std::string>{"SwayA", "SwayB"}));
  EXPECT_GT(tenths.size(), 5u);
  // With no names it leaves the controller alone.
  SceneObject* o = world.CreateObject("Still");
  o->SetActive(false);
  auto* controller = o->AddComponent<AnimationController>();
  controller->states = {{"Idle", "", 1}};
  o->AddComponent<RandomAnimation>();
  o->SetActive(true);
  EXPECT_EQ(controller->currentState(), "Idle");
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
}

// ---------------------------------------------------------------- FadebleObject

TEST_F(MotionTest, FadingSwapsTheMaterialsOnceAndBack) {
  MaterialLibrary::Of(world).Add(Material("Wood"));
  MaterialLibrary::Of(world).Add(Material("WoodFaded"));
  MaterialLibrary::Of(world).Add(Material("Other"));
  auto* fade = world.CreateObject("Sign")->AddComponent<FadebleObject>();
  fade->normalMaterial = "Wood";
  fade->fadedMaterial = "WoodFaded";
  std::vector<MeshRenderer*> renderers;
  for (int i = 0; i < 2; ++i) {
    auto* r = world.CreateObject("Board")->AddComponent<MeshRenderer>();
    r->materialName = "Wood";
    renderers.push_back(r);
    fade->meshRenderers.push_back(r);
  }
  fade->meshRenderers.push_back(nullptr);  // skipped

  fade->FadeObjects(true);
  EXPECT_TRUE(fade->isFaded);
  for (MeshRenderer* r : renderers) EXPECT_EQ(r->sharedMaterial()->name, "WoodFaded");
  renderers[0]->SetSharedMaterialByName("Other");
  fade->FadeObjects(true);  // already faded: no second swap
  EXPECT_EQ(renderers[0]->sharedMaterial()->name, "Other");
  fade->FadeObjects(false);
  EXPECT_FALSE(fade->isFaded);
  for (MeshRenderer* r : renderers) EXPECT_EQ(r->sharedMaterial()->name, "Wood");
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace hd
