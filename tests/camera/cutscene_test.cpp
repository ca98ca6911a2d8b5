// The cutscene: its camera switch, its two events and the resting blend
// style afterwards; a restart that drops what the stopped run had left; a
// cutscene switched off mid-way that gives the view and the style back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/CameraRig.h"
#include "camera/Cutscene.h"
#include "core/Camera.h"
#include "core/CameraBrain.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/VirtualCamera.h"
#include "core/World.h"
#include "platform/vcam/VirtualCameras.h"

namespace hd {
namespace {

// Plays a cutscene in a small world and watches when its start and end events come, which virtual
// camera the rig has active and which default blend style the brain holds. A shared scene builds
// the cameras, rig and cutscene and logs both events with the world time. Each test calls
// PlayCutscene, then ticks the world forward to let the delays and camera switches run.
constexpr float kFrame = 1.0f / 64;

struct Event {
  std::string what;
  double at;
};

struct CutsceneScene {
  CutsceneScene() {
    Log::SetEcho(false);
    InstallVirtualCameras(world);
    SceneObject* level = world.CreateObject("Level");
    // Inactive while it is built, so the components wake at SetActive(true) with their fields
    // already set.
    level->SetActive(false);
    SceneObject* camObject = world.CreateObject("MainCamera", level);
    Camera* camera = camObject->AddComponent<Camera>();
    brain = camObject->AddComponent<CameraBrain>();
    SceneObject* holder = world.CreateObject("VCams", level);
    play = world.CreateObject("Play", holder)->AddComponent<VirtualCamera>();
    look = world.CreateObject("Look", holder)->AddComponent<VirtualCamera>();
    rig = world.CreateObject("Rig", level)->AddComponent<CameraRig>();
    rig->camera = camera;
    rig->vCamsHolder = holder;
    rig->initialCam = play;
    cutscene = world.CreateObject("Cutscene", level)->AddComponent<Cutscene>();
    cutscene->cutsceneVCam = look;
    cutscene->afterCutsceneVCam = play;
    // Differs from the brain's resting EaseInOut, so a test can tell which of the two is in force.
    cutscene->camBlendStyle = CameraBlendStyle::HardIn;
    cutscene->OnCutsceneStart.Add([this] { events.push_back({"start", world.time()}); });
    cutscene->OnCutsceneEnd.Add([this] { events.push_back({"end", world.time()}); });
    level->SetActive(true);
    Frames(3);  // the rig's first switch is done
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  void Seconds(double s) {
    // Time passes in whole frames, so a wait that is no multiple of 1/64 s runs over; the 1e-9
    // keeps a rounding error from costing one more.
    const double until = world.time() + s;
    while (world.time() < until - 1e-9) Frames(1);
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const Event& e : events) n += e.what == what;
    return n;
  }

  World world;
  CameraBrain* brain = nullptr;
  VirtualCamera* play = nullptr;
  VirtualCamera* look = nullptr;
  CameraRig* rig = nullptr;
  Cutscene* cutscene = nullptr;
  std::vector<Event> events;
};

TEST(CutsceneTest, WithNoDelaysEachStepStillTakesAFrameAndTheStyleReturnsATenthAfterTheEnd) {
  CutsceneScene s;
  s.cutscene->PlayCutscene();
  const double played = s.world.time();
  EXPECT_TRUE(s.events.empty());
  EXPECT_EQ(s.brain->defaultBlendStyle, CameraBlendStyle::EaseInOut);
  bool lookShown = false;
  while (s.Count("end") == 0 && s.world.time() - played < 1) {
    s.Frames(1);
    lookShown = lookShown || s.rig->GetActiveVCam() == s.look;
  }
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_GT(s.events[0].at, played);
  EXPECT_GT(s.events[1].at, s.events[0].at);
  EXPECT_TRUE(lookShown);
  // The switch back still blends in the cutscene's style.
  EXPECT_EQ(s.brain->defaultBlendStyle, CameraBlendStyle::HardIn);
  // This wait takes six frames, 0.094 s after the end and still short of the tenth; the two frames
  // after it reach 0.125 s.
  s.Seconds(0.1 - kFrame);
  EXPECT_EQ(s.brain->defaultBlendStyle, CameraBlendStyle::HardIn);
  s.Frames(2);
  EXPECT_EQ(s.brain->defaultBlendStyle, CameraBlendStyle::EaseInOut);
  EXPECT_EQ(s.rig->GetActiveVCam(), s.play);
  EXPECT_FALSE(s.cutscene->IsPlaying());
}

TEST(CutsceneTest, ARestartMidWayRaisesNothingMoreOfTheStoppedRun) {
  CutsceneScene s;
  s.cutscene->delayBeforeSwitchingToCutsceneCam = 0.5f;
  s.cutscene->delayBeforeStartingCutscene = 0.5f;
  s.cutscene->cutsceneDuration = 1;
  s.cutscene->PlayCutscene();
  s.Seconds(1.25);  // the first run has started, its end is due at 2
  ASSERT_EQ(s.Count("start"), 1);
  const double restarted = s.world.time();
  s.cutscene->PlayCutscene();
  EXPECT_EQ(s.brain->defaultBlendStyle, CameraBlendStyle::HardIn);  // as the stopped run left it
  // Covers the new end at 2 s and the tenth before the style returns. The stopped run's end would
  // have come 0.75 s in, as a fourth event.
  s.Seconds(2.5);
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[1].what, "start");
  EXPECT_NEAR(s.events[1].at - restarted, 1.0, 2 * kFrame);
  EXPECT_EQ(s.events[2].what, "end");
  EXPECT_NEAR(s.events[2].at - restarted, 2.0, 3 * kFrame);
  // The second run began with HardIn in force, so a run that took the style found at its start for
  // the resting one would fail here.
  EXPECT_EQ(s.brain->defaultBlendStyle, CameraBlendStyle::EaseInOut);
}

TEST(CutsceneTest, SwitchedOffMidWayItGivesBackTheViewAndTheRestingStyle) {
  CutsceneScene s;
  s.cutscene->cutsceneDuration = 5;
  s.cutscene->PlayCutscene();
  s.Seconds(0.5);
  ASSERT_EQ(s.rig->GetActiveVCam(), s.look);
  ASSERT_EQ(s.brain->defaultBlendStyle, CameraBlendStyle::HardIn);
  s.cutscene->object()->SetActive(false);
  EXPECT_EQ(s.brain->defaultBlendStyle, CameraBlendStyle::EaseInOut);
  // The style is back at once, but the rig completes a camera switch on a later frame.
  s.Frames(2);
  EXPECT_EQ(s.rig->GetActiveVCam(), s.play);
  // Runs past the 5 s duration, so an end event still pending would show.
  s.Seconds(6);
  EXPECT_EQ(s.Count("end"), 0);
}

}  // namespace
}  // namespace hd
