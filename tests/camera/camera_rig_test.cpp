// The camera rig: the delayed camera switch and its one-time notice, the
// follow point's lead, the blink, the shake; and the strike shake.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera/CameraRig.h"
#include "camera/CameraShake.h"
#include "core/Camera.h"
#include "core/CameraBrain.h"
#include "core/CameraImpulseSource.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/UiImage.h"
#include "core/VirtualCamera.h"
#include "core/World.h"
#include "platform/vcam/VirtualCameras.h"

namespace hd {
namespace {

constexpr float kFrame = 1.0f / 64;  // exact in binary: fade ends land on whole frames

bool Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

struct FakeInput : Behaviour, SteeringInput {
  Vec2 stick;
  Camera* given = nullptr;
  void Awake() override { Current = this; }
  Vec2 GetMoveInput() const override { return stick; }
  void InitializeCam(Camera* c) override { given = c; }
};

struct FakePlayer : Behaviour, RigPlayer {
  SceneObject* PlayerObject() const override { return object(); }
};

// A machine at (10, 0, 5), a rendering camera with its brain, a follow
// point and three virtual cameras under one holder.
struct RigScene {
  RigScene() {
    Log::SetEcho(false);
    Log::Clear();
    world.SetFixedDeltaTime(kFrame);  // one follow step per frame
    InstallVirtualCameras(world);
    input = world.CreateObject("Input")->AddComponent<FakeInput>();
    player = world.CreateObject("Machine")->AddComponent<FakePlayer>();
    player->object()->SetPosition({10, 0, 5});
    SceneObject* camObject = world.CreateObject("Main Camera");
    camera = camObject->AddComponent<Camera>();
    brain = camObject->AddComponent<CameraBrain>();
    follow = world.CreateObject("CamFollow");
    holder = world.CreateObject("VCams");
    a = AddVCam("A", 3);
    b = AddVCam("B", 7);
    c = AddVCam("C", 5);
  }

  VirtualCamera* AddVCam(const char* name, int priority) {
    auto* v = world.CreateObject(name, holder)->AddComponent<VirtualCamera>();
    v->priority = priority;
    v->follow = follow;
    return v;
  }

  // Fields first, as a scene load fills them; then Awake.
  CameraRig* MakeRig(VirtualCamera* startCam = nullptr, float after = 0) {
    SceneObject* o = world.CreateObject("CameraRig");
    o->SetActive(false);
    rig = o->AddComponent<CameraRig>();
    rig->camera = camera;
    rig->camFollow = follow;
    rig->vCamsHolder = holder;
    rig->initialCam = a;
    rig->sceneStartCam = startCam;
    rig->setInitialCamAfter = after;
    rig->OnInitialized.Add([this] { ++initializedCount; });
    o->SetActive(true);
    return rig;
  }

  void Frames(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }

  World world;
  FakeInput* input = nullptr;
  FakePlayer* player = nullptr;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  SceneObject* follow = nullptr;
  SceneObject* holder = nullptr;
  VirtualCamera *a = nullptr, *b = nullptr, *c = nullptr;
  CameraRig* rig = nullptr;
  int initializedCount = 0;
};

class CameraRigTest : public ::testing::Test, public RigScene {};

TEST_F(CameraRigTest, StartHandsOverTheCameraZeroesPrioritiesAndSwitchesAFrameLater) {
  MakeRig();
  EXPECT_EQ(rig->CamBrain.Get(), brain);
  Frames();  // Start: priorities 0, switch pending
  EXPECT_EQ(input->given, camera);
  EXPECT_TRUE(Near(follow->position(), {10, 0, 5}));  // on the machine
  EXPECT_EQ(a->priority, 0);
  EXPECT_EQ(b->priority, 0);
  EXPECT_EQ(rig->GetActiveVCam(), nullptr);
  EXPECT_EQ(initializedCount, 0);
  Frames();
  EXPECT_EQ(rig->GetActiveVCam(), a);
  EXPECT_EQ(a->priority, CameraRig::kActivePriority);
  EXPECT_EQ(initializedCount, 1);
  EXPECT_FALSE(Log::Contains("There is no player"));
}

TEST_F(CameraRigTest, TwoSwitchesInOneFrameLeaveOnlyTheSecondAndTheNoticeComesOnce) {
  MakeRig();
  Frames(2);
  rig->SetActiveVirtualCamera(b);
  rig->SetActiveVirtualCamera(c);
  Frames();
  EXPECT_EQ(rig->GetActiveVCam(), c);
  EXPECT_EQ(c->priority, 10);
  EXPECT_EQ(b->priority, 0);  // never raised
  EXPECT_EQ(a->priority, 0);

  rig->SetActiveVirtualCamera(c);  // already active: nothing changes
  rig->SetActiveVirtualCamera(nullptr);  // ignored, and does not cancel the pending switch
  Frames(2);
  EXPECT_EQ(c->priority, 10);
  EXPECT_EQ(initializedCount, 1);
}

TEST_F(CameraRigTest, FirstSwitchToTheCameraAlreadyLiveStillRaisesTheNotice) {
  MakeRig();
  Frames();
  // Something else made the rig's target active before the switch completed.
  rig->activeVCam = a;
  a->priority = 10;
  Frames();
  EXPECT_EQ(a->priority, 10);
  EXPECT_EQ(initializedCount, 1);
}

TEST_F(CameraRigTest, SceneStartCameraHandsOverToThePlayCameraAfterItsTime) {
  MakeRig(c, 0.5f);
  Frames(2);
  EXPECT_EQ(rig->GetActiveVCam(), c);
  Frames(30);  // 0.47 s
  EXPECT_EQ(rig->GetActiveVCam(), c);
  Frames(4);
  EXPECT_EQ(rig->GetActiveVCam(), a);
  EXPECT_EQ(c->priority, 0);
  EXPECT_EQ(initializedCount, 1);
}

TEST_F(CameraRigTest, FollowPointLeadsAcrossTheScreenAndKeepsItsLeadWhenReleased) {
  struct Case {
    const char* what;
    Vec3 cameraYaw;
    Vec2 stick;
    Vec3 lead;  // goal minus the machine
  };
  const Case cases[] = {
      {"looking along z, steering right: 3 across", {30, 0, 0}, {1, 0}, {3, 0, 0}},
      {"looking along z, steering ahead: 0.5 in depth", {30, 0, 0}, {0, 1}, {0, 0, 0.5f}},
      // Looking along +x the screen's right is world -z: the 3 moves to curYOffset, along z.
      {"looking along x, steering right: the offsets swap", {30, 90, 0}, {1, 0}, {0, 0, -3}},
      {"looking along x, steering ahead: 0.5 in depth", {30, 90, 0}, {0, 1}, {0.5f, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RigScene fresh;
    // The brain puts the rendering camera where the live virtual camera is.
    for (VirtualCamera* v : {fresh.a, fresh.b, fresh.c}) v->object()->SetEulerAngles(k.cameraYaw);
    fresh.MakeRig();
    fresh.Frames();
    fresh.input->stick = k.stick;
    fresh.Frames(400);  // converged at the moving rate
    const Vec3 p = fresh.player->object()->position();
    EXPECT_TRUE(Near(fresh.follow->position() - p, k.lead, 1e-3f));

    // Released (the stick is read after the frame's physics step, so one
    // frame later): the lead stays the goal, approached ten times more slowly.
    fresh.input->stick = {};
    fresh.Frames();
    fresh.player->object()->SetPosition(p + Vec3{0, 0, 1});
    const Vec3 before = fresh.follow->position();
    fresh.Frames();
    const Vec3 goal = p + Vec3{0, 0, 1} + k.lead;
    const Vec3 expected = before + (goal - before) * (0.4f * kFrame);
    EXPECT_TRUE(Near(fresh.follow->position(), expected, 1e-4f));
  }
}

TEST_F(CameraRigTest, ForceLookDirectionWhileIdlePutsTheFollowPointOnTheMachine) {
  MakeRig();
  Frames();
  input->stick = {1, 0};
  Frames(100);
  input->stick = {};
  Frames();
  rig->ForceLookDirection(0);
  EXPECT_EQ(rig->targetMoveDir, Vec3::Zero());
  EXPECT_TRUE(Near(follow->position(), player->object()->position()));
}

TEST_F(CameraRigTest, WithoutAMachineTheRigSaysSoAndKeepsItsFollowPoint) {
  world.DestroyImmediate(player->object());
  follow->SetPosition({1, 2, 3});
  MakeRig();
  input->stick = {1, 0};
  Frames(10);
  rig->ForceLookDirection(1);
  EXPECT_TRUE(Log::Contains("There is no player in this scene! Make sure that the player object has the "
                            "RigidPlayerController component attached to it"));
  EXPECT_TRUE(Near(follow->position(), {1, 2, 3}));
  EXPECT_EQ(rig->GetActiveVCam(), a);  // the cameras still work
}

TEST_F(CameraRigTest, BlinkFadesInHoldsAndFadesOutCuttingCameraBlendsMeanwhile) {
  SceneObject* imageObject = world.CreateObject("Blink");
  auto* image = imageObject->AddComponent<UiImage>();
  image->color = {0, 0, 0, 0};
  MakeRig();
  rig->blinkImage = image;
  Frames(2);
  int fadedIn = 0, fadedOut = 0;
  rig->Blink(0, 0, 1, [&] { ++fadedIn; }, [&] { ++fadedOut; });
  EXPECT_EQ(brain->defaultBlendStyle, CameraBlendStyle::Cut);
  Frames(8);  // 0.125 s: halfway through the 0.25 s fade in
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
  Frames(8);
  EXPECT_EQ(image->color.a, 1);
  EXPECT_EQ(fadedIn, 1);
  Frames(64);  // the hold
  EXPECT_EQ(image->color.a, 1);
  EXPECT_EQ(fadedOut, 0);
  Frames(8 + 8 + 2);
  EXPECT_EQ(image->color.a, 0);
  EXPECT_EQ(fadedOut, 1);
  EXPECT_EQ(fadedIn, 1);
  EXPECT_EQ(brain->defaultBlendStyle, CameraBlendStyle::EaseInOut);

  // A new blink stops the running one where it stands: no callback of the first.
  int first = 0;
  rig->Blink(0.5f, 0.5f, 0, [&] { ++first; }, [&] { ++first; });
  Frames(4);
  rig->Blink(0.1f, 0.1f, 0);
  Frames(60);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(image->color.a, 0);
}

TEST_F(CameraRigTest, ShakeGoesThroughTheImpulseSourceOnlyWhileSwitchedOn) {
  auto* source = world.CreateObject("Impulse")->AddComponent<CameraImpulseSource>();
  MakeRig();
  rig->impulseSource = source;
  rig->shakeAmplitude = 2;
  std::vector<float> heard;
  rig->OnImpulseStart.Add([&](float s) { heard.push_back(s); });
  Frames();
  VirtualCameraSystem& vcams = InstallVirtualCameras(world);
  rig->ShakeCamera();
  EXPECT_EQ(heard, (std::vector<float>{2}));
  EXPECT_EQ(vcams.impulseCount(), 1u);

  rig->object()->SetActive(false);  // run-time listeners are dropped
  rig->ShakeCamera();
  EXPECT_EQ(heard.size(), 1u);
}

TEST(CameraShakeTest, EitherZeroAsksForBothDefaultsOnTheVirtualCameraNoise) {
  World world;
  auto* vcam = world.CreateObject("VCam")->AddComponent<VirtualCamera>();
  SceneObject* o = world.CreateObject("Shake");
  o->SetActive(false);
  auto* shake = o->AddComponent<CameraShake>();
  shake->cam = vcam->object();
  o->SetActive(true);
  EXPECT_EQ(CameraShake::Instance.Get(), shake);

  world.Tick(1 / 60.f);
  shake->ShakeCamera(0, 0.3f);  // 0.4 for 0.15 s, not 0.3
  EXPECT_EQ(vcam->GetNoise()->amplitudeGain, 0.4f);
  for (int i = 0; i < 7; ++i) world.Tick(1 / 60.f);  // 0.13 s
  EXPECT_EQ(vcam->GetNoise()->amplitudeGain, 0.4f);
  for (int i = 0; i < 3; ++i) world.Tick(1 / 60.f);  // past 0.15 s
  EXPECT_EQ(vcam->GetNoise()->amplitudeGain, 0);
}

TEST(CameraShakeTest, APlainObjectJittersSidewaysAndComesBack) {
  World world;
  SceneObject* cam = world.CreateObject("Cam");
  cam->SetLocalPosition({1, 2, 3});
  SceneObject* o = world.CreateObject("Shake");
  o->SetActive(false);
  auto* shake = o->AddComponent<CameraShake>();
  shake->cam = cam;
  o->SetActive(true);
  world.Tick(1 / 60.f);
  shake->ShakeCamera(0.1f, 0.5f);
  world.Tick(1 / 60.f);
  shake->ShakeCamera(0.1f, 0.5f);  // side by side, started from a shaken spot
  float far = 0;
  for (int i = 0; i < 5; ++i) {
    const Vec3 p = cam->localPosition();
    EXPECT_EQ(p.z, 3);
    EXPECT_LE(std::fabs(p.x - 1), 0.5f);
    EXPECT_LE(std::fabs(p.y - 2), 0.5f);
    far = std::fmax(far, std::fabs(p.x - 1));
    world.Tick(1 / 60.f);
  }
  EXPECT_GT(far, 0);
  for (int i = 0; i < 4; ++i) world.Tick(1 / 60.f);
  EXPECT_EQ(cam->localPosition(), (Vec3{1, 2, 3}));  // not where the second one began
}

}  // namespace
}  // namespace hd
