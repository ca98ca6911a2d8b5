// The page's picture, which shrinks while pictures come too slowly.
#include <gtest/gtest.h>

#include "platform/web/RenderScale.h"

namespace hd::test {
namespace {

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

  // A scale the page's address fixed holds however slow the pictures come.
  RenderScale fixed;
  fixed.Fix(0.8);
  now = 0;
  EXPECT_EQ(ScaleAfter(fixed, now, 5, 3), 0.8);
}

}  // namespace
}  // namespace hd::test
