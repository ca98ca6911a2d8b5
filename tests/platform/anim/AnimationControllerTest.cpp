// The dig animation as the machine uses it: a looping strike state switched by
// the bool "Digging", strike events reaching a behaviour above the model, and
// the playback speed that the high-dig boost doubles.
#include <gtest/gtest.h>

#include "core/AnimationController.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "platform/anim/AnimationSystem.h"

namespace hd {

// Receives the clip events; registered so that events can find its methods.
struct StrikeReceiver : Behaviour {
  int strikes = 0;
  int lastValue = 0;
  std::string playOnStrike;  // a state to switch to from inside the event
  void OnDig() {
    ++strikes;
    if (!playOnStrike.empty()) object()->GetComponentInChildren<AnimationController>()->Play(playOnStrike);
  }
  void OnValue(int v) { lastValue = v; }
};

HD_COMPONENT(StrikeReceiver, Behaviour) {
  type.Method("OnDig", &StrikeReceiver::OnDig).Method("OnValue", &StrikeReceiver::OnValue);
}

namespace {

AnimationEvent Event(float time, std::string method, int intParameter = 0) {
  AnimationEvent e;
  e.time = time;
  e.method = std::move(method);
  e.intParameter = intParameter;
  return e;
}

AnimationClipData DigClip() {
  AnimationClipData c;
  c.name = "Dig";
  c.length = 0.5f;
  c.tracks.push_back(
      {"Hammer", AnimatedProperty::LocalRotation, {{0, {0, 0, 0}}, {0.25f, {90, 0, 0}}, {0.5f, {0, 0, 0}}}});
  c.events.push_back(Event(0.25f, "OnDig"));
  return c;
}

AnimationClipData IdleClip() {
  AnimationClipData c;
  c.name = "Idle";
  c.tracks.push_back({"Hammer", AnimatedProperty::LocalRotation, {{0, {-10, 0, 0}}}});
  c.tracks.push_back({"Hammer", AnimatedProperty::LocalScale, {{0, {1, 1, 1}}, {1, {3, 3, 3}}}});
  c.tracks.push_back({"", AnimatedProperty::LocalPosition, {{0, {0, 1, 0}}}});  // the model itself
  return c;
}

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    InstallAnimation(world);
    machine = world.CreateObject("Machine");
    receiver = machine->AddComponent<StrikeReceiver>();
    model = world.CreateObject("Model", machine);
    hammer = world.CreateObject("Hammer", model);
    anim = model->AddComponent<AnimationController>();
    anim->parameters = {{"Digging", false}};
    anim->clips = {IdleClip(), DigClip()};
    anim->states = {{"Idle", "Idle"}, {"Dig", "Dig"}};
    anim->transitions = {{"Idle", "Dig", "Digging", true}, {"Dig", "Idle", "Digging", false}};
  }
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) world.Tick(dt);
  }

  World world;
  SceneObject* machine = nullptr;
  SceneObject* model = nullptr;
  SceneObject* hammer = nullptr;
  StrikeReceiver* receiver = nullptr;
  AnimationController* anim = nullptr;
};

TEST_F(AnimationTest, StrikesFireOncePerPassAndTwiceAsOftenAtSpeedTwo) {
  struct Case {
    float speed, timeScale, dt;
    int frames;
    int strikes;  // a strike at 0.25 s of every 0.5 s pass
  };
  const Case cases[] = {
      {1, 1, 1.0f / 60, 606, 20},                                 // 10.1 s
      {2, 1, 1.0f / 60, 606, 40}, {2, 0.5f, 1.0f / 60, 606, 20},  // the game clock, not the wall clock
      {1, 1, 0.7f, 15, 21},                                       // frames longer than a pass still strike every pass
      {2, 1, 0.7f, 15, 42},       {0, 1, 0.1f, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + ", dt " + std::to_string(c.dt));
    anim->Rebuild();
    receiver->strikes = 0;
    world.SetTimeScale(c.timeScale);
    anim->speed = c.speed;
    anim->SetBool("Digging", true);
    Run(c.frames, c.dt);
    EXPECT_EQ(receiver->strikes, c.strikes);
  }
}

TEST_F(AnimationTest, TheBoolStartsAndStopsTheLoopingState) {
  Run(5, 0.1f);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(hammer->localRotation(), Quat::Euler(-10, 0, 0));
  EXPECT_NEAR(hammer->localScale().x, 2.0f, 1e-4);
  EXPECT_EQ(model->localPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(receiver->strikes, 0);

  anim->SetBool("Digging", true);
  EXPECT_TRUE(anim->GetBool("Digging"));
  Run(1, 0.125f);  // into Dig and halfway up the swing
  EXPECT_EQ(anim->currentState(), "Dig");
  EXPECT_EQ(hammer->localRotation(), Quat::Euler(45, 0, 0));
  Run(15, 0.125f);  // 2 s of digging in all
  EXPECT_EQ(receiver->strikes, 4);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 4.0f);

  anim->SetBool("Digging", false);
  Run(1, 0.125f);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(hammer->localRotation(), Quat::Euler(-10, 0, 0));
  Run(20, 0.125f);
  EXPECT_EQ(receiver->strikes, 4);
}

TEST_F(AnimationTest, AnExitTimeLetsTheSwingFinishAndStrike) {
  anim->transitions[1].hasExitTime = true;  // Dig -> Idle at the end of the pass
  anim->SetBool("Digging", true);
  Run(1, 0.1f);
  anim->SetBool("Digging", false);
  Run(1, 0.1f);
  EXPECT_EQ(anim->currentState(), "Dig");
  Run(2, 0.1f);  // the strike at 0.25 s still lands
  EXPECT_EQ(receiver->strikes, 1);
  Run(2, 0.1f);
  EXPECT_EQ(anim->currentState(), "Idle");
  Run(10, 0.1f);
  EXPECT_EQ(receiver->strikes, 1);
}

TEST_F(AnimationTest, EventsReachTheFirstLiveReceiverHereOrAbove) {
  anim->clips[1].events.push_back(Event(0.3f, "OnValue", 7));
  anim->clips[1].events.push_back(Event(0.4f, "NoSuchMethod"));
  anim->Rebuild();
  anim->SetBool("Digging", true);
  Run(10, 0.1f);  // two passes
  EXPECT_EQ(receiver->strikes, 2);
  EXPECT_EQ(receiver->lastValue, 7);
  EXPECT_EQ(Log::Lines(LogLevel::Warning).size(), 1u);  // once, not per pass
  EXPECT_TRUE(Log::Contains("NoSuchMethod"));

  // One on the model itself comes first; a switched-off one is passed over.
  auto* near = model->AddComponent<StrikeReceiver>();
  Run(5, 0.1f);
  EXPECT_EQ(near->strikes, 1);
  EXPECT_EQ(receiver->strikes, 2);
  near->SetEnabled(false);
  Run(5, 0.1f);
  EXPECT_EQ(near->strikes, 1);
  EXPECT_EQ(receiver->strikes, 3);

  // A handler may switch the state; the rest of that pass does not fire.
  receiver->playOnStrike = "Idle";
  anim->transitions.clear();
  anim->Rebuild();
  anim->Play("Dig");
  const int valueBefore = receiver->lastValue = 0;
  Run(5, 0.1f);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(receiver->strikes, 4);
  EXPECT_EQ(receiver->lastValue, valueBefore);
}

TEST_F(AnimationTest, PlayStartsAStateByNameFromANormalisedTime) {
  anim->SetBool("Digging", true);  // else the graph leaves Dig at once
  anim->Play("Dig", 0, 0.6f);      // 0.3 s in: this pass's strike is behind it
  Run(1, 0.1f);
  EXPECT_EQ(receiver->strikes, 0);
  Run(4, 0.1f);  // round the loop to 0.3 s of the next pass
  EXPECT_EQ(receiver->strikes, 1);
  EXPECT_NEAR(anim->normalizedTime(), 1.6f, 1e-4);

  anim->Play("Dig", 0, 0.5f);  // exactly on the strike: it fires
  Run(1, 0.01f);
  EXPECT_EQ(receiver->strikes, 2);

  anim->Play("Nowhere");
  anim->Play("Idle", 2);
  EXPECT_EQ(anim->currentState(), "Dig");
  EXPECT_EQ(Log::Lines(LogLevel::Warning).size(), 2u);
}

TEST_F(AnimationTest, OnlyLiveControllersMove) {
  anim->SetBool("Digging", true);
  model->SetActive(false);
  Run(10, 0.1f);
  EXPECT_EQ(receiver->strikes, 0);
  model->SetActive(true);
  Run(10, 0.1f);
  EXPECT_EQ(receiver->strikes, 2);

  // Installing again takes in the controllers already on.
  InstallAnimation(world);
  Run(5, 0.1f);
  EXPECT_EQ(receiver->strikes, 3);
}

}  // namespace
}  // namespace hd
