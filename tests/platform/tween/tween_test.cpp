// Tweens: end values, callbacks, eases, and tweens whose target goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Log.h"
#include "platform/tween/Eases.h"
#include "platform/tween/TweenSystem.h"

namespace hd {
namespace {

// Drives tweens through a real World: a test starts them on a scene object, advances the clock
// with Tick, then reads the object's transform, the callback count and the handle's IsActive. The
// ease curves are checked on their own first, since the later tests rely on their shape. Many
// steps are 0.25 seconds, which a float holds exactly, so end times are hit without rounding and
// end values can be compared exactly; in-between values get a tolerance.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Members are initialised in declaration order, so world must stay first: both the tween service
// and the target object are made from it.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void Run(int frames, float step) {
    for (int i = 0; i < frames; ++i) world.Tick(step);
  }
  World world;
  Tweens& tweens = InstallTweens(world);
  SceneObject* object = world.CreateObject("target");
};

TEST(EaseTest, KnownValuesAndShapes) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Out-quad is 1 - (1 - t)², so 0.5 gives 1 - 0.25 = 0.75 and 0.25 gives 1 - 0.5625 = 0.4375.
  // Punch is the one curve here that ends at 0, back on the start value.
  const Case cases[] = {
      {Ease::Linear, 0, 0},       {Ease::Linear, 0.3f, 0.3f},  {Ease::Linear, 1, 1},
      {Ease::OutQuad, 0, 0},      {Ease::OutQuad, 0.5f, 0.75f}, {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::OutQuad, 1, 1},      {Ease::OutElastic, 0, 0},    {Ease::OutElastic, 1, 1},
      {Ease::Punch, 0, 0},        {Ease::Punch, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
    EXPECT_FLOAT_EQ(EvaluateEase(c.ease, c.t), c.expected);
  }
  // Elastic overshoots and settles; punch peaks early, swings below its start
  // and fades, never past the full swing.
  float elasticMax = 0, punchMax = 0, punchMin = 0, punchMaxAt = 0, lateSwing = 0;
  // Samples the inside of the curve at 0.001 to 0.999; the table above covers both ends.
  for (int i = 1; i < 1000; ++i) {
    const float t = i / 1000.0f;
    elasticMax = std::max(elasticMax, EvaluateEase(Ease::OutElastic, t));
    const float p = EvaluateEase(Ease::Punch, t);
    if (p > punchMax) {
      punchMax = p;
      punchMaxAt = t;
    }
    punchMin = std::min(punchMin, p);
    // The absolute value counts swings to either side, so the fade is checked below the start as
    // well as above it.
    if (t > 0.8f) lateSwing = std::max(lateSwing, std::abs(p));
  }
  EXPECT_GT(elasticMax, 1.1f);
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.9f), 1.0f, 0.01f);
  EXPECT_LE(punchMax, 1.0f);
  EXPECT_GT(punchMax, 0.7f);
  EXPECT_LT(punchMaxAt, 0.15f);
  EXPECT_LT(punchMin, -0.3f);
  EXPECT_LT(lateSwing, 0.05f);
}

// Each tween is linear and lasts one second, so two ticks of 0.25 reach the halfway values and two
// more land on the end.
TEST_F(TweenTest, EachKindReachesItsEndExactlyAndCallsBackOnce) {
  struct Case {
    const char* name;
    std::function<Tween(Tweens&, SceneObject*)> start;
    Vec3 position, euler, scale;  // expected halfway, then at the end
    Vec3 endPosition, endEuler, endScale;
  };
  // Every case starts at position (1, 2, 3), heading 350 with a tilt of 20, scale 1.
  const Case cases[] = {
      {"MoveX", [](Tweens& t, SceneObject* o) { return t.MoveX(o, 5, 1, Ease::Linear); },
       {3, 2, 3}, {20, 350, 0}, {1, 1, 1}, {5, 2, 3}, {20, 350, 0}, {1, 1, 1}},
      {"MoveZ", [](Tweens& t, SceneObject* o) { return t.MoveZ(o, -1, 1, Ease::Linear); },
       {1, 2, 1}, {20, 350, 0}, {1, 1, 1}, {1, 2, -1}, {20, 350, 0}, {1, 1, 1}},
      // The short way round: 350 to 10 passes through 0, not 180.
      {"RotateY", [](Tweens& t, SceneObject* o) { return t.RotateY(o, 10, 1, Ease::Linear); },
       {1, 2, 3}, {20, 0, 0}, {1, 1, 1}, {1, 2, 3}, {20, 10, 0}, {1, 1, 1}},
      {"Scale", [](Tweens& t, SceneObject* o) { return t.Scale(o, {2, 3, 0.5f}, 1, Ease::Linear); },
       {1, 2, 3}, {20, 350, 0}, {1.5f, 2, 0.75f}, {1, 2, 3}, {20, 350, 0}, {2, 3, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one object, so its whole transform is reset; otherwise the end of one case
    // would become the start of the next.
    object->SetPosition({1, 2, 3});
    object->SetEulerAngles({20, 350, 0});
    object->SetLocalScale({1, 1, 1});
    int calls = 0;
    Vec3 positionAtCallback;
    Vec3 scaleAtCallback;
    // Copying the transform inside the callback proves the order: the end value must already be on
    // the object when OnComplete runs, not written afterwards.
    Tween tween = c.start(tweens, object).OnComplete([&] {
      ++calls;
      positionAtCallback = object->position();
      scaleAtCallback = object->localScale();
    });
    Run(2, 0.25f);
    ExpectNear(object->position(), c.position);
    // For RotateY the heading is now 350 + 20 * 0.5 = 360, the same turn as 0, so orientations are
    // compared rather than angle numbers. The tilt of 20 must survive a turn about Y.
    EXPECT_TRUE(object->rotation() == Quat::Euler(c.euler)) << object->eulerAngles().y;
    ExpectNear(object->localScale(), c.scale);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(calls, 0);

    Run(2, 0.25f);  // exactly at the end
    EXPECT_EQ(object->position(), c.endPosition);
    EXPECT_EQ(object->localScale(), c.endScale);
    EXPECT_TRUE(object->rotation() == Quat::Euler(c.endEuler));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(positionAtCallback, c.endPosition);
    EXPECT_EQ(scaleAtCallback, c.endScale);
    EXPECT_FALSE(tween.IsActive());
    // Frames after the end must not fire the callback a second time.
    Run(3, 0.25f);
    EXPECT_EQ(calls, 1);
  }
  // Finished tweens have to leave the active set, not just stop moving. The cast is needed to
  // reach ActiveCount on the concrete system.
  EXPECT_EQ(static_cast<TweenSystem&>(tweens).ActiveCount(), 0u);
}

TEST_F(TweenTest, MovesAndTurnRunTogetherInWorldSpaceWithTheDefaultEase) {
  // The zone parking move: x, z and heading at once, under a moved parent.
  SceneObject* parent = world.CreateObject("parent");
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  object->SetParent(parent, false);
  // This point lies on the parent's Y axis, so the parent's turn does not shift it and the world
  // position starts at (10, 1, 0). Tweens that wrote local values would miss the expected numbers
  // by the parent's offset and heading.
  object->SetLocalPosition({0, 1, 0});
  object->SetEulerAngles({0, 90, 0});
  int done = 0;
  tweens.MoveX(object, 4, 0.5f).OnComplete([&] { ++done; });
  tweens.MoveZ(object, 6, 0.5f).OnComplete([&] { ++done; });
  tweens.RotateY(object, 0, 0.5f).OnComplete([&] { ++done; });
  Run(1, 0.25f);
  // Out-quad is at 0.75 halfway.
  ExpectNear(object->position(), {10 + (4 - 10) * 0.75f, 1, 6 * 0.75f});
  // At 0.75 of the way from 90 to 0, a quarter of the turn is left: 22.5 degrees.
  EXPECT_NEAR(object->eulerAngles().y, 90 * 0.25f, 1e-3f);
  Run(1, 0.25f);
  ExpectNear(object->position(), {4, 1, 6}, 1e-5f);
  EXPECT_TRUE(object->rotation() == Quat::Identity());
  EXPECT_EQ(done, 3);
}

// A punch leaves the start value, swings around it and comes back, so the target is a direction
// and a limit rather than an end value.
TEST_F(TweenTest, PunchesPulseTowardTheTargetAndSettleOnTheStart) {
  struct Case {
    const char* name;
    std::function<Tween(Tweens&, SceneObject*)> start;
    float startScale, peakToward;
  };
  // Scale takes the scale to aim at, while PunchScale takes an offset from the start. That is why
  // 1.2 and 0.2 describe the same pulse from 1, and why an offset of 0.2 moved to 0.4 aims at 0.6.
  const Case cases[] = {
      // The fuel-can pulse: a scale tween to 1.2 with the punch ease.
      {"Scale with Punch", [](Tweens& t, SceneObject* o) { return t.Scale(o, {1.2f, 1.2f, 1.2f}, 0.5f, Ease::Punch); },
       1.0f, 1.2f},
      {"PunchScale", [](Tweens& t, SceneObject* o) { return t.PunchScale(o, {0.2f, 0.2f, 0.2f}, 0.5f); }, 1.0f, 1.2f},
      // The counter pulse: from 0.4 toward 0.6.
      {"Scale with Punch From", [](Tweens& t, SceneObject* o) {
         return t.Scale(o, {0.6f, 0.6f, 0.6f}, 0.5f, Ease::Punch).From(0.4f);
       }, 0.4f, 0.6f},
      // A punch keeps its size when its start is moved.
      {"PunchScale From", [](Tweens& t, SceneObject* o) { return t.PunchScale(o, {0.2f, 0.2f, 0.2f}, 0.5f).From(0.4f); },
       0.4f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    object->SetLocalScale({1, 1, 1});
    int calls = 0;
    c.start(tweens, object).OnComplete([&] { ++calls; });
    // No tick has run yet, so in the From cases the 0.4 must already have been applied by the call
    // itself.
    EXPECT_FLOAT_EQ(object->localScale().x, c.startScale);
    const float reach = c.peakToward - c.startScale;
    float highest = c.startScale, lowest = c.startScale;
    // Six frames are 0.1 of the 0.5 seconds, or t = 0.2. The ease test puts the peak before t =
    // 0.15, so it falls inside this window.
    for (int frame = 0; frame < 6; ++frame) {  // the first 0.1 seconds
      world.Tick(1.0f / 60);
      highest = std::max(highest, object->localScale().x);
    }
    // With a reach of 0.2 the pulse from 1 must pass 1.14, and the one from 0.4 must pass 0.54.
    EXPECT_GT(highest, c.startScale + 0.7f * reach);
    const double began = world.time();
    // The limit of one game second, twice the tween's length, ends the loop if the callback never
    // comes; the count check below then fails instead of the test hanging.
    while (calls == 0 && world.time() - began < 1.0) {
      world.Tick(1.0f / 60);
      const Vec3 s = object->localScale();
      EXPECT_FLOAT_EQ(s.y, s.x);
      highest = std::max(highest, s.x);
      lowest = std::min(lowest, s.x);
    }
    EXPECT_LE(highest, c.peakToward + 1e-5f);
    EXPECT_LT(lowest, c.startScale - 0.2f * reach);  // it swings back past the start
    EXPECT_EQ(calls, 1);
    // An exact match matters here: a small remainder left by each pulse would add up when an
    // object is pulsed again and again.
    EXPECT_EQ(object->localScale(), (Vec3{c.startScale, c.startScale, c.startScale}));
  }
}

TEST_F(TweenTest, FromPlacesTheTargetAtOnce) {
  object->SetPosition({7, 0, 0});
  // The object stands at 7, so reading 0 before any tick shows that From writes at once. Halfway
  // must then be 5, measured from 0, and not 8.5, measured from 7.
  tweens.MoveX(object, 10, 1, Ease::Linear).From(0);
  EXPECT_EQ(object->position().x, 0);
  Run(2, 0.25f);
  EXPECT_FLOAT_EQ(object->position().x, 5);

  // The fan's entrance: from zero back to the remembered scale, overshooting on the way.
  object->SetLocalScale({2, 2, 2});
  // Start and target are both 2 until From(0) moves the start, so without it there would be
  // nothing to animate.
  tweens.Scale(object, {2, 2, 2}, 1, Ease::OutElastic).From(0);
  EXPECT_EQ(object->localScale(), Vec3::Zero());
  float highest = 0;
  // Sixty steps of 1/60 may add up to slightly less than a second in floating point; the extra
  // frame makes sure the tween has ended.
  for (int i = 0; i < 61; ++i) {
    world.Tick(1.0f / 60);
    highest = std::max(highest, object->localScale().x);
  }
  EXPECT_GT(highest, 2.1f);
  EXPECT_EQ(object->localScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
  int calls = 0;
  Tween tween = tweens.MoveX(object, 5, 1).OnComplete([&] { ++calls; });
  tweens.Scale(object, {2, 2, 2}, 1).OnComplete([&] { ++calls; });
  world.Tick(0.25f);
  // Counts are taken just before the destroy, so the comparison covers only what the destroy and
  // the later frames log.
  const size_t warnings = Log::Count(LogLevel::Warning);
  const size_t errors = Log::Count(LogLevel::Error);
  world.Destroy(object);
  world.Tick(0.25f);  // destroyed at the end of this frame
  EXPECT_FALSE(tween.IsActive());
  // Two more seconds outlast both one-second tweens, so one that had survived its target would
  // have called back by now.
  Run(8, 0.25f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(static_cast<TweenSystem&>(tweens).ActiveCount(), 0u);
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings);
  EXPECT_EQ(Log::Count(LogLevel::Error), errors);
  tween.Kill();  // harmless
  // Chained calls on an ended handle must still return something usable and do nothing.
  tween.From(3).OnComplete([] {});
}

TEST_F(TweenTest, KillStopsWithoutCallbackAndAStaleHandleTouchesNothing) {
  int calls = 0;
  Tween first = tweens.MoveX(object, 4, 1, Ease::Linear).OnComplete([&] { ++calls; });
  // Half of the move is done, so x is 4 * 0.5 = 2, and it must stay there after the kill.
  Run(2, 0.25f);
  first.Kill();
  Run(4, 0.25f);
  EXPECT_FLOAT_EQ(object->position().x, 2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(first.IsActive());

  // The next tween takes the freed record; the old handle must not reach it.
  Tween second = tweens.MoveZ(object, 4, 1, Ease::Linear).OnComplete([&] { ++calls; });
  first.Kill();
  // If the old handle reached the new tween, From(100) would show up at once in z and the replaced
  // callback would make calls 100 instead of 1.
  first.From(100).OnComplete([&] { calls += 100; });
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(object->position().z, 0);
  Run(4, 0.25f);
  EXPECT_EQ(object->position().z, 4);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, RunsOnTheGameClock) {
  tweens.MoveX(object, 1, 1, Ease::Linear);
  // At scale 0 the ten ticks add no game time, so the tween neither moves nor uses up its
  // duration. At scale 2 a tick of 0.25 counts as 0.5, and two of them finish the one-second move.
  world.SetTimeScale(0);
  Run(10, 0.25f);
  EXPECT_EQ(object->position().x, 0);
  world.SetTimeScale(2);
  Run(1, 0.25f);
  EXPECT_FLOAT_EQ(object->position().x, 0.5f);
  Run(1, 0.25f);
  EXPECT_EQ(object->position().x, 1);
}

TEST_F(TweenTest, CallbacksMayStartTheNextTweenAndZeroDurationEndsNextFrame) {
  std::vector<std::string> order;
  // The callback adds a tween from inside the running update, so the system must cope with its set
  // of tweens growing at that moment.
  tweens.MoveX(object, 1, 0.5f, Ease::Linear).OnComplete([&] {
    order.push_back("x");
    tweens.MoveZ(object, 2, 0.5f, Ease::Linear).OnComplete([&] { order.push_back("z"); });
  });
  Run(2, 0.25f);
  EXPECT_EQ(order, std::vector<std::string>{"x"});
  // Z is still 0: the tween started in the callback has not moved in the frame that created it,
  // and the next two ticks give it its full half second.
  EXPECT_EQ(object->position(), (Vec3{1, 0, 0}));
  Run(2, 0.25f);
  EXPECT_EQ(order, (std::vector<std::string>{"x", "z"}));
  EXPECT_EQ(object->position(), (Vec3{1, 0, 2}));

  int calls = 0;
  tweens.Scale(object, {3, 3, 3}, 0).OnComplete([&] { ++calls; });
  EXPECT_EQ(calls, 0);  // not inside the call that made it
  EXPECT_EQ(object->localScale(), Vec3::One());
  // Even a tick of no time must finish a tween of zero duration and put it on its end value,
  // although elapsed time and duration are both 0.
  world.Tick(0.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(object->localScale(), (Vec3{3, 3, 3}));
}

TEST(TweenServiceTest, MissingTargetsAndAGoneServiceAreHarmless) {
  Log::SetEcho(false);
  // Declared outside the block so that the handle outlives the world and the tween service it came
  // from.
  Tween kept;
  {
    World world;
    Tweens& tweens = InstallTweens(world);
    EXPECT_EQ(&InstallTweens(world), &tweens);  // installing twice keeps the first
    EXPECT_EQ(world.Get<Tweens>(), &tweens);
    const size_t warnings = Log::Count(LogLevel::Warning);
    // A null target costs one warning and gives back an inactive handle. From and OnComplete on
    // that handle add no warnings of their own, which the count of exactly one more checks.
    Tween none = tweens.Scale(nullptr, {1, 1, 1}, 1).From(2).OnComplete([] {});
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
    kept = tweens.MoveX(world.CreateObject("o"), 1, 1);
    EXPECT_TRUE(kept.IsActive());
  }
  // The world is gone, so the handle has to notice that its service no longer exists before it
  // follows anything into it.
  EXPECT_FALSE(kept.IsActive());
  kept.Kill();
}

}  // namespace
}  // namespace hd
