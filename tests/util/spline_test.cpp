// The two spline movers: a follower that runs a path once on demand and a
// walker that walks it once, in a loop or back and forth.
#include <gtest/gtest.h>

#include <cmath>

#include "core/BezierSpline.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "util/SplineFollower.h"
#include "util/SplineWalker.h"

namespace hd {
namespace {

using Mode = SplineWalker::SplineWalkerMode;

bool Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

class SplineMoverTest : public ::testing::Test {
 protected:
  // A straight path along x from 0 to 3: evenly spaced control points make
  // the point at t exactly (3t, 0, 0).
  SplineMoverTest() {
    Log::SetEcho(false);
    Log::Clear();
    spline = world.CreateObject("Path")->AddComponent<BezierSpline>();
    spline->points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  }
  ~SplineMoverTest() override { Log::SetEcho(true); }

  SplineWalker* Walker(Mode mode, float duration = 1, bool moveOnStart = true) {
    SceneObject* o = world.CreateObject("Walker");
    o->SetPosition({0, 5, 0});
    auto* w = o->AddComponent<SplineWalker>();
    w->spline = spline;
    w->duration = duration;
    w->mode = mode;
    w->moveOnStart = moveOnStart;
    w->lookForward = true;
    w->updateMode = SplineWalker::UpdateMode::Frame;
    return w;
  }
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }

  World world;
  BezierSpline* spline = nullptr;
};

TEST_F(SplineMoverTest, OneStepAtTheEndsOfEachMode) {
  const struct {
    Mode mode;
    float progress;
    bool forward;
    float step;  // of a pass
    float expected;
    bool expectedForward;
    bool finished;
  } cases[] = {
      {Mode::Loop, 0.98f, true, 0.05f, 0.03f, true, false},
      {Mode::PingPong, 0.98f, true, 0.05f, 0.97f, false, false},
      {Mode::PingPong, 0.03f, false, 0.05f, 0.02f, true, false},
      {Mode::Once, 0.98f, true, 0.05f, 1, true, true},
      {Mode::PingPong, 0.5f, true, 0.25f, 0.75f, true, false},  // within the path: plain steps
      {Mode::PingPong, 0.5f, false, 0.25f, 0.25f, false, false},
      // A step longer than a pass (a duration below the step's time) drops
      // whole passes instead of leaving the walker past an end for good.
      {Mode::Loop, 0.5f, true, 2.25f, 0.75f, true, false},
      {Mode::PingPong, 0.5f, true, 2.25f, 0.75f, true, false},
      {Mode::PingPong, 0.5f, true, 3.25f, 0.25f, false, false},
      {Mode::Once, 0.5f, true, 2.25f, 1, true, true},
  };
  for (const auto& c : cases) {
    SplineWalker* w = Walker(c.mode);
    w->canMove = true;
    w->progress = c.progress;
    w->goingForward = c.forward;
    w->Step(c.step);
    const std::string label = std::to_string(static_cast<int>(c.mode)) + " from " + std::to_string(c.progress);
    EXPECT_NEAR(w->progress, c.expected, 1e-5f) << label;
    EXPECT_EQ(w->goingForward, c.expectedForward) << label;
    EXPECT_EQ(w->finished, c.finished) << label;
    EXPECT_TRUE(Near(w->object()->position(), {3 * c.expected, 0, 0})) << label;
    // Facing the way it goes: +x forward, -x on the way back.
    EXPECT_NEAR(w->object()->forward().x, c.expectedForward ? 1 : -1, 1e-4f) << label;
  }
}

TEST_F(SplineMoverTest, AOnceWalkReachesTheEndInItsDurationAndStaysFinished) {
  SplineWalker* w = Walker(Mode::Once, 2);
  Frames(1);  // the scene starts: walking is allowed, and this frame walks
  EXPECT_TRUE(w->canMove);
  Frames(6);  // 1.75 s
  EXPECT_NEAR(w->progress, 0.875f, 1e-5f);
  EXPECT_FALSE(w->finished);
  Frames(1);  // 2 s: on the end; finished once a step would pass it
  EXPECT_NEAR(w->progress, 1, 1e-6f);
  EXPECT_TRUE(Near(w->object()->position(), {3, 0, 0}));
  Frames(1);
  EXPECT_NEAR(w->progress, 1, 1e-6f);
  EXPECT_TRUE(w->finished);
  w->object()->SetPosition({9, 9, 9});
  Frames(4);
  EXPECT_TRUE(Near(w->object()->position(), {9, 9, 9}));  // a finished walker never walks again
}

TEST_F(SplineMoverTest, AWalkerWaitsForSetMoveAndPausesOnIt) {
  SplineWalker* w = Walker(Mode::Loop, 1, false);
  Frames(4);
  EXPECT_FALSE(w->canMove);
  EXPECT_TRUE(Near(w->object()->position(), {0, 5, 0}));  // where the scene put it
  w->SetMove(true);
  Frames(2);
  EXPECT_NEAR(w->progress, 0.5f, 1e-5f);
  w->SetMove(false);
  Frames(2);
  EXPECT_NEAR(w->progress, 0.5f, 1e-5f);
}

TEST_F(SplineMoverTest, UpdateModesStepOnFramesOrOnPhysicsSteps) {
  world.SetFixedDeltaTime(0.25f);
  SplineWalker* onFrames = Walker(Mode::Loop, 10);
  SplineWalker* onSteps = Walker(Mode::Loop, 10);
  onSteps->updateMode = SplineWalker::UpdateMode::PhysicsStep;
  Frames(3, 0.1f);  // 0.3 s: three frames, one physics step
  EXPECT_NEAR(onFrames->progress, 0.03f, 1e-5f);
  EXPECT_NEAR(onSteps->progress, 0.025f, 1e-5f);
}

TEST_F(SplineMoverTest, NoDurationOrNoPathLeavesTheWalkerWhereItIs) {
  for (float duration : {0.0f, -2.0f}) {
    Log::Clear();
    SplineWalker* w = Walker(Mode::Loop, duration);
    Frames(3);
    EXPECT_EQ(w->progress, 0);
    EXPECT_TRUE(Near(w->object()->position(), {0, 5, 0}));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);  // said once, at its start
    EXPECT_TRUE(Log::Contains("SplineWalker on 'Walker' has a duration of"));
  }
  // A spline with no control point, or one that is gone, is no place to go.
  SplineWalker* w = Walker(Mode::Loop, 1);
  BezierSpline* empty = world.CreateObject("Empty")->AddComponent<BezierSpline>();
  empty->object()->SetPosition({7, 7, 7});
  w->spline = empty;
  Frames(2);
  EXPECT_NEAR(w->progress, 0.5f, 1e-5f);
  EXPECT_TRUE(Near(w->object()->position(), {0, 5, 0}));
  w->spline = spline;
  Frames(1);
  EXPECT_TRUE(Near(w->object()->position(), {2.25f, 0, 0}));
  world.DestroyImmediate(spline->object());
  Frames(1);
  EXPECT_TRUE(Near(w->object()->position(), {2.25f, 0, 0}));
}

// ---------------------------------------------------------------- SplineFollower

class SplineFollowerTest : public SplineMoverTest {
 protected:
  SplineFollowerTest() {
    parent = world.CreateObject("Carrier");
    parent->SetPosition({0, 10, 0});
    follower = world.CreateObject("Follower", parent)->AddComponent<SplineFollower>();
    follower->spline = spline;
    follower->duration = 1;
    follower->lookForward = true;
    Frames(1);
  }
  Vec3 Local() const { return follower->object()->localPosition(); }
  SceneObject* parent = nullptr;
  SplineFollower* follower = nullptr;
};

TEST_F(SplineFollowerTest, ARunTakesItsDurationAndEndsExactlyOnTheEnd) {
  follower->MovePath();
  EXPECT_TRUE(Near(Local(), {0, 0, 0}));  // the first place at once
  Frames(2);
  // The spline's world point is its local position: under the carrier it runs 10 higher.
  EXPECT_TRUE(Near(Local(), {1.5f, 0, 0}));
  EXPECT_TRUE(Near(follower->object()->position(), {1.5f, 10, 0}));
  EXPECT_TRUE(follower->movingEnumerator.IsRunning());
  Frames(2);
  EXPECT_TRUE(Near(Local(), {3, 0, 0}));
  EXPECT_FALSE(follower->movingEnumerator.IsRunning());
  // It looks at the spline's own point ahead, from wherever the carrier put it.
  const Vec3 toAhead = (Vec3{4, 0, 0} - follower->object()->position()).Normalized();
  EXPECT_TRUE(Near(follower->object()->forward(), toAhead));
}

TEST_F(SplineFollowerTest, MovePathHalfwayStartsOver) {
  follower->MovePath();
  Frames(2);
  follower->MovePath();
  EXPECT_TRUE(Near(Local(), {0, 0, 0}));
  Frames(2);
  EXPECT_TRUE(Near(Local(), {1.5f, 0, 0}));
  EXPECT_EQ(world.sequences().ActiveCount(), 1u);  // the first run was stopped
}

TEST_F(SplineFollowerTest, NoDurationGoesStraightToTheEndAndNoPathStaysPut) {
  for (float duration : {0.0f, -1.0f}) {
    follower->object()->SetLocalPosition({});
    follower->duration = duration;
    follower->MovePath();
    EXPECT_TRUE(Near(Local(), {3, 0, 0}));
    EXPECT_FALSE(follower->movingEnumerator.IsRunning());
  }
  follower->duration = 1;
  follower->spline = world.CreateObject("Empty")->AddComponent<BezierSpline>();
  follower->MovePath();
  Frames(5);
  EXPECT_TRUE(Near(Local(), {3, 0, 0}));
}

}  // namespace
}  // namespace hd
