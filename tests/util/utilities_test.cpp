// Timed-wait cache, range remap and component-wise quaternion helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/World.h"
#include "util/QuaternionExtension.h"
#include "util/TarvelUtilities.h"

namespace hd {
namespace {

TEST(TarvelUtilitiesTest, WaitsAreCachedPerDistinctDuration) {
  const size_t before = TarvelUtilities::yieldersDictionary.size();
  const WaitSeconds& half = TarvelUtilities::GetWaitForSeconds(0.5f);
  EXPECT_EQ(&TarvelUtilities::GetWaitForSeconds(0.5f), &half);
  const WaitSeconds& quarter = TarvelUtilities::GetWaitForSeconds(0.25f);
  EXPECT_NE(&quarter, &half);
  EXPECT_FLOAT_EQ(half.seconds, 0.5f);
  EXPECT_FLOAT_EQ(quarter.seconds, 0.25f);
  // More requests of known durations (growing the map on the way) keep the first object.
  for (int i = 0; i < 100; ++i) TarvelUtilities::GetWaitForSeconds(1.0f + static_cast<float>(i));
  EXPECT_EQ(&TarvelUtilities::GetWaitForSeconds(0.5f), &half);
  EXPECT_EQ(TarvelUtilities::yieldersDictionary.size(), before + 102);
  // NaN would never find its own entry; it is one entry, as 0.
  TarvelUtilities::GetWaitForSeconds(std::nanf(""));
  const size_t n = TarvelUtilities::yieldersDictionary.size();
  TarvelUtilities::GetWaitForSeconds(std::nanf(""));
  EXPECT_EQ(TarvelUtilities::yieldersDictionary.size(), n);
}

// Random delays are nearly all distinct: the cache stays bounded however
// many there are, and a wait taken past the bound still lasts its own time
// while later callers take more spares.
struct DelayWaiter : Behaviour {
  std::vector<double> ended;
  TimedSequence C_Wait(float seconds) {
    co_await TarvelUtilities::GetWaitForSeconds(seconds);
    ended.push_back(world().time());
  }
};

TEST(TarvelUtilitiesTest, ManyDistinctDelaysKeepTheCacheBoundedAndEachWaitItsLength) {
  for (int i = 0; i < 2000; ++i) TarvelUtilities::GetWaitForSeconds(100.0f + static_cast<float>(i) * 0.001f);
  EXPECT_LE(TarvelUtilities::yieldersDictionary.size(), TarvelUtilities::kMostCached);

  World world;
  auto* w = world.CreateObject("w")->AddComponent<DelayWaiter>();
  // Twenty fresh delays in one frame: more than there are spares.
  for (int i = 0; i < 20; ++i) w->StartSequence(w->C_Wait(0.5f + static_cast<float>(i) * 0.0501f));
  for (int f = 0; f < 120; ++f) world.Tick(1 / 60.f);
  ASSERT_EQ(w->ended.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(w->ended[static_cast<size_t>(i)], 0.5 + i * 0.0501, 1 / 60.0 + 1e-6) << i;
  EXPECT_LE(TarvelUtilities::yieldersDictionary.size(), TarvelUtilities::kMostCached);
}

struct Waiter : Behaviour {
  int steps = 0;
  TimedSequence C_Wait() {
    for (;;) {
      co_await TarvelUtilities::GetWaitForSeconds(0.5f);
      ++steps;
    }
  }
};

TEST(TarvelUtilitiesTest, ACachedWaitLastsItsGameSecondsEveryTime) {
  World world;
  Waiter* w = world.CreateObject("w")->AddComponent<Waiter>();
  w->StartSequence(w->C_Wait());
  for (int i = 0; i < 29; ++i) world.Tick(1 / 60.f);
  EXPECT_EQ(w->steps, 0);
  for (int i = 0; i < 16; ++i) world.Tick(1 / 60.f);  // 0.75 s
  EXPECT_EQ(w->steps, 1);
  for (int i = 0; i < 30; ++i) world.Tick(1 / 60.f);  // 1.25 s
  EXPECT_EQ(w->steps, 2);
}

TEST(TarvelUtilitiesTest, RemapIsLinearAndUnclamped) {
  EXPECT_FLOAT_EQ(TarvelUtilities::Remap(15, 10, 20, 0, 1), 0.5f);
  EXPECT_FLOAT_EQ(TarvelUtilities::Remap(25, 10, 20, 0, 1), 1.5f);
  EXPECT_FLOAT_EQ(TarvelUtilities::Remap(5, 10, 20, 0, 1), -0.5f);
  EXPECT_FLOAT_EQ(TarvelUtilities::Remap(2, 0, 4, 10, 0), 5.0f);
  // An empty source range yields the target's start instead of a division by zero.
  EXPECT_FLOAT_EQ(TarvelUtilities::Remap(3, 7, 7, 2, 9), 2.0f);
}

void ExpectQuat(const Quat& a, const Quat& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
  EXPECT_NEAR(a.w, b.w, 1e-5f);
}

TEST(QuaternionExtensionTest, ComponentWiseArithmetic) {
  const Quat p{1, 2, 3, 4}, q{0.5f, -1, 0, 2};
  ExpectQuat(QuaternionExtension::ScalarMultiply(p, -2), {-2, -4, -6, -8});
  ExpectQuat(QuaternionExtension::Add(p, q), {1.5f, 1, 3, 6});
}

TEST(QuaternionExtensionTest, LerpTakesTheShortWayOnlyWhenAsked) {
  const Quat p = Quat::Euler(0, 10, 0);
  const Quat q = Quat::Euler(0, 200, 0);
  ASSERT_LT(Quat::Dot(p, q), 0.0f);
  const Quat negP{-p.x, -p.y, -p.z, -p.w};
  const Quat shortWay = QuaternionExtension::Lerp(p, q, 0.5f, true);
  const Quat longWay = QuaternionExtension::Lerp(p, q, 0.5f, false);
  ExpectQuat(shortWay, {(negP.x + q.x) / 2, (negP.y + q.y) / 2, (negP.z + q.z) / 2, (negP.w + q.w) / 2});
  ExpectQuat(longWay, {(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2, (p.w + q.w) / 2});
  // Not normalised: the midpoint of two unit quaternions is shorter than 1.
  EXPECT_LT(std::sqrt(Quat::Dot(shortWay, shortWay)), 0.999f);
  // t is not clamped.
  ExpectQuat(QuaternionExtension::Lerp(p, q, 2.0f, false),
             {2 * q.x - p.x, 2 * q.y - p.y, 2 * q.z - p.z, 2 * q.w - p.w});
}

TEST(QuaternionExtensionTest, SlerpMovesAtConstantAngleAndStaysFiniteAtTheEdges) {
  const Quat p = Quat::Identity();
  const Quat q = Quat::Euler(0, 90, 0);
  ExpectQuat(QuaternionExtension::Slerp(p, q, 0.5f, true), Quat::Euler(0, 45, 0));
  ExpectQuat(QuaternionExtension::Slerp(p, q, 0.0f, true), p);
  // Equal and opposite rotations leave no sine to divide by.
  for (const Quat& other : {p, Quat{-p.x, -p.y, -p.z, -p.w}}) {
    for (bool shortWay : {true, false}) {
      const Quat r = QuaternionExtension::Slerp(p, other, 0.5f, shortWay);
      EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w));
      EXPECT_TRUE(r == p);  // the same rotation
    }
  }
}

}  // namespace
}  // namespace hd
