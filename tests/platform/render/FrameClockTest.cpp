// The time a picture stands for, as both front ends hand it to the pacer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/FrameClock.h"

namespace hd::test {
namespace {

TEST(FrameClock, APictureStandsForTheTimeSinceTheLastWithinBounds) {
  const double first = FrameClock::kFirst;
  const struct {
    const char* what;
    std::vector<double> times;    // clock times of the pictures
    std::vector<double> seconds;  // what each stands for
  } cases[] = {
      {"a first picture is one frame, whatever the clock says", {30, 30.02, 30.05}, {first, 0.02, 0.03}},
      {"a stall counts as at most kLongest", {0, 2, 2.01}, {first, FrameClock::kLongest, 0.01}},
      {"a clock going back counts as none", {5, 4.95, 4.97}, {first, 0, 0.02}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameClock clock;
    std::vector<double> got;
    for (double t : c.times) got.push_back(clock.Since(t));
    ASSERT_EQ(got.size(), c.seconds.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.seconds[i], 1e-9) << "picture " << i;
  }
  // After a restart (a pause, a hidden page) the time away is not game time.
  FrameClock clock;
  clock.Since(0);
  clock.Restart();
  EXPECT_EQ(clock.Since(30), first);
  EXPECT_NEAR(clock.Since(30 + first), first, 1e-9);
}

}  // namespace
}  // namespace hd::test
