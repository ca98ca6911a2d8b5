/*
 * Checks how coroutine sequences run on a world's frames. StartSequence runs the body at once up
 * to its first wait, and later calls to World::Tick resume it when the wait is over. The Runner
 * writes each step to a log or counter, so the tests can tell which frame a step ran in. Sequences
 * belong to the component that started them and end when it is switched off or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/World.h"

namespace hd {
namespace {

struct Runner : Behaviour {
  std::vector<std::string> log;
  int counter = 0;

  TimedSequence C_Steps() {
    log.push_back("first");
    co_await NextFrame();
    log.push_back("second");
    co_await WaitSeconds(0.0f);
    log.push_back("third");
  }
  TimedSequence C_Child() {
    log.push_back("child-a");
    co_await WaitSeconds(0.05f);
    log.push_back("child-b");
  }
  TimedSequence C_Parent() {
    log.push_back("parent-a");
    // The parent is suspended here until the child has ended, including the child's own waits.
    co_await Run(C_Child());
    log.push_back("parent-b");
  }
  TimedSequence C_Count() {
    // Has no end of its own, so it stops only when its owner does.
    while (true) {
      ++counter;
      co_await NextFrame();
    }
  }
  // Takes a pointer because the handle exists only once StartSequence has returned. It is read
  // after the first wait for that reason, and the caller's handle must live until then.
  TimedSequence C_StopSelf(SequenceHandle* self) {
    co_await NextFrame();
    log.push_back("before");
    // Stopping does not cut the running step short: the code goes on to the next co_await and is
    // never resumed from there.
    StopSequence(*self);
    log.push_back("same-step");
    co_await NextFrame();
    log.push_back("never");
  }
  void Ping() { log.push_back("ping"); }
};
// Invoke finds Ping by this registered name.
HD_COMPONENT(Runner, Behaviour) { type.Method("Ping", &Runner::Ping); }

class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    obj = world.CreateObject("o");
    r = obj->AddComponent<Runner>();
    // Runs the object's first frame before the test begins, without moving the clock.
    world.Tick(0.0f);
  }
  World world;
  SceneObject* obj = nullptr;
  Runner* r = nullptr;
};

TEST_F(SequenceTest, FirstStepRunsAtOnceAndEveryWaitLastsToALaterFrame) {
  SequenceHandle h = r->StartSequence(r->C_Steps());
  EXPECT_EQ(r->log, std::vector<std::string>{"first"});
  EXPECT_TRUE(h.IsRunning());
  world.Tick(0.016f);
  EXPECT_EQ(r->log.back(), "second");
  world.Tick(0.0f);  // zero seconds still waits for a later frame
  EXPECT_EQ(r->log.back(), "third");
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceTest, NestedSequenceResumesItsParentWhenItEnds) {
  r->StartSequence(r->C_Parent());
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent-a", "child-a"}));
  // 0.03 s is short of the child's 0.05 s. The second tick makes it 0.06 s, and child and parent
  // both go on within that tick.
  world.Tick(0.03f);
  EXPECT_EQ(r->log.size(), 2u);
  world.Tick(0.03f);
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent-a", "child-a", "child-b", "parent-b"}));
}

TEST_F(SequenceTest, WaitsReadTheScaledClock) {
  r->StartSequence(r->C_Child());
  // Set after the wait has begun, so the wait must follow the clock as it runs. Two ticks of 0.06
  // at half speed give 0.06 of game time, past the 0.05 asked for.
  world.SetTimeScale(0.5f);
  world.Tick(0.06f);  // 0.03 of game time
  EXPECT_EQ(r->log.back(), "child-a");
  world.Tick(0.06f);
  EXPECT_EQ(r->log.back(), "child-b");
}

TEST_F(SequenceTest, SwitchingTheOwnerOffOrDestroyingItEndsItsSequences) {
  SequenceHandle h = r->StartSequence(r->C_Count());
  world.Tick(0.016f);
  // One count from the start and one from the tick.
  EXPECT_EQ(r->counter, 2);
  obj->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  // Switching the owner on again does not revive the sequence, so the counter stays at 2.
  obj->SetActive(true);
  world.Tick(0.016f);
  EXPECT_EQ(r->counter, 2);

  h = r->StartSequence(r->C_Count());
  world.Destroy(obj);
  world.Tick(0.016f);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(world.sequences().ActiveCount(), 0u);
}

TEST_F(SequenceTest, StoppingFromInsideFinishesTheStepThenEnds) {
  SequenceHandle h;
  h = r->StartSequence(r->C_StopSelf(&h));
  world.Tick(0.016f);
  EXPECT_EQ(r->log, (std::vector<std::string>{"before", "same-step"}));
  EXPECT_EQ(world.sequences().ActiveCount(), 0u);
}

TEST_F(SequenceTest, SequencesResumeInStartOrder) {
  struct Tagger : Behaviour {
    std::vector<int>* out = nullptr;
    TimedSequence C_Tag(int n) {
      co_await NextFrame();
      out->push_back(n);
    }
  };
  std::vector<int> order;
  auto* t = obj->AddComponent<Tagger>();
  t->out = &order;
  // The numbers are out of order so that sorting by value would not pass for start order.
  for (int n : {3, 1, 2}) t->StartSequence(t->C_Tag(n));
  world.Tick(0.016f);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

TEST_F(SequenceTest, InvokeCallsTheNamedMethodAfterTheDelay) {
  r->Invoke("Ping", 0.1f);
  world.Tick(0.05f);
  EXPECT_TRUE(r->log.empty());
  // Now 0.11 s have passed, just over the delay of 0.1 s.
  world.Tick(0.06f);
  EXPECT_EQ(r->log, std::vector<std::string>{"ping"});
  r->Invoke("Ping", 0.1f);
  r->CancelInvoke();
  // Well past the delay, so a call that was still pending would have shown up in the log.
  world.Tick(0.2f);
  EXPECT_EQ(r->log.size(), 1u);
}

}  // namespace
}  // namespace hd

namespace hd {
namespace {

// A wait asked for during a frame's updates lasts until a later frame.
struct StartsInUpdate : Behaviour {
  // Stays at -1 until the wait has ended.
  int resumedOnFrame = -1;
  bool started = false;
  TimedSequence C_Wait() {
    co_await NextFrame();
    resumedOnFrame = static_cast<int>(world().frameCount());
  }
  void Update() override {
    // Update runs every frame, so without this a new wait would begin each time and overwrite the
    // recorded frame.
    if (started) return;
    started = true;
    StartSequence(C_Wait());
  }
};

TEST(SequenceFrameTest, NextFrameAskedInUpdateResumesOnTheNextFrame) {
  World world;
  auto* b = world.CreateObject("o")->AddComponent<StartsInUpdate>();
  world.Tick(0.016f);
  const int startFrame = static_cast<int>(world.frameCount());
  // Still -1 after the frame that started the wait, so it did not resume later in that same tick.
  EXPECT_EQ(b->resumedOnFrame, -1);
  world.Tick(0.016f);
  EXPECT_EQ(b->resumedOnFrame, startFrame + 1);
}

}  // namespace
}  // namespace hd
