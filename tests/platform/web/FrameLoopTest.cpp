// The page's loop: fixed steps a picture, bounded when the device is slow,
// and a picture that shrinks while pictures come too slowly.
#include <gtest/gtest.h>

#include <vector>

#include "platform/web/FrameStepper.h"
#include "platform/web/RenderScale.h"

namespace hd::test {
namespace {

// Steps run over pictures `gapsMs` apart, after a first one at 0.
std::vector<int> Steps(FrameStepper& stepper, const std::vector<double>& gapsMs) {
  std::vector<int> steps{stepper.Advance(0)};
  double now = 0;
  for (double gap : gapsMs) steps.push_back(stepper.Advance((now += gap) / 1000));
  return steps;
}

TEST(FrameStepper, StepsFollowTheDisplayAndAStallIsBounded) {
  const struct {
    const char* what;
    std::vector<double> gapsMs;
    std::vector<int> steps;
  } cases[] = {
      // Display jitter either side of 60 Hz still runs one step a picture.
      {"60 Hz with jitter", {16.0, 17.4, 15.9, 17.3, 16.7, 16.2}, {1, 1, 1, 1, 1, 1, 1}},
      {"30 Hz", {33.3, 33.4, 33.3}, {1, 2, 2, 2}},
      {"120 Hz", {8.33, 8.33, 8.33, 8.33}, {1, 0, 1, 0, 1}},
      // A stall of a second runs at most kMaxSteps and forgets the rest.
      {"stall", {1000, 16.7, 16.7}, {1, FrameStepper::kMaxSteps, 1, 1}},
      {"clock going back", {-50, 16.7}, {1, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrameStepper stepper;
    EXPECT_EQ(Steps(stepper, c.gapsMs), c.steps);
  }
  // After a restart (a pause) the time away is not game time.
  FrameStepper stepper;
  stepper.Advance(0);
  stepper.Restart();
  EXPECT_EQ(stepper.Advance(30), 1);
  EXPECT_EQ(stepper.Advance(30 + 1.0 / 60), 1);
}

// The scale after `seconds` of pictures at `rate` a second.
double ScaleAfter(RenderScale& scale, double& now, double rate, double seconds) {
  for (double end = now + seconds; now < end; now += 1 / rate) scale.Picture(now);
  return scale.value();
}

TEST(RenderScale, ShrinksWhileSlowWithinItsFloorAndGrowsBackWhenFast) {
  RenderScale scale;
  double now = 0;
  EXPECT_EQ(ScaleAfter(scale, now, 60, 2), 1.0);
  // 16 pictures a second: about half the pixels would give 32.
  const double slow = ScaleAfter(scale, now, 16, 0.6);
  EXPECT_LT(slow, 0.75);
  EXPECT_GE(slow, RenderScale::kMin);
  EXPECT_EQ(ScaleAfter(scale, now, 5, 3), RenderScale::kMin);
  // Between slow and fast it stays where it is.
  EXPECT_EQ(ScaleAfter(scale, now, 40, 3), RenderScale::kMin);
  EXPECT_EQ(ScaleAfter(scale, now, 60, 10), 1.0);
  // The time of a pause is not a slow picture.
  scale.Restart();
  scale.Picture(now + 30);
  EXPECT_EQ(ScaleAfter(scale, now = now + 30, 60, 1), 1.0);
}

}  // namespace
}  // namespace hd::test
