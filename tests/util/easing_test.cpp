// Easing values at the points the game relies on, and the edges of each kind.
#include <gtest/gtest.h>

#include <cmath>

#include "util/EasingEquations.h"

namespace hd {
namespace {

// Evaluates the easing kinds at chosen times and compares the results with values worked out by
// hand. Eval supplies default parameters, so a test passes a record only where the parameters
// matter. The tests share no state and go from the defaults to single values, then to which
// parameters a kind reads, and last to the ends and joins of the elastic and bounce curves, where
// a wrong branch would show as a jump.
float Eval(float t, MotionType type, const EasingEquationsParameters& p = {}) {
  return EasingEquations::Evaluate(t, type, p);
}

TEST(EasingTest, FreshRecordsHoldTheirDefaults) {
  EasingType e;
  EXPECT_EQ(e.MotionType, MotionType::Custom);
  const EasingEquationsParameters& p = e.easingEquationsParameters;
  // Expected values further down rest on these defaults: with power 2, EaseIn at 0.5 gives 0.5 *
  // 0.5 = 0.25.
  EXPECT_EQ(p.EaseIn.EasingPower, 2);
  EXPECT_EQ(p.EaseOut.EasingPower, 2);
  EXPECT_EQ(p.EaseInOut.EasingPower, 2);
  EXPECT_FLOAT_EQ(p.EaseInElastic.ElasticityPower, 0.5f);
  EXPECT_FLOAT_EQ(p.EaseOutElastic.ElasticityPower, 0.5f);
  EXPECT_FLOAT_EQ(p.EaseInOutElastic.ElasticityPower, 0.5f);
  // The default custom curve is the straight line from (0, 0) to (1, 1).
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) EXPECT_NEAR(Eval(t, MotionType::Custom, p), t, 1e-6f);
}

TEST(EasingTest, ValuesAtListedPoints) {
  EasingEquationsParameters odd;
  // At 0.5 the distance left is -0.5, and its cube is -0.125. Taking the absolute value gives 1 -
  // 0.125 = 0.875; keeping the sign would give 1.125, past the target.
  odd.EaseOut.EasingPower = 3;
  odd.EaseInOut.EasingPower = 3;
  odd.EaseIn.EasingPower = 3;
  // The EaseInOut rows trace both halves with power 2: at 0.25 it is 2 * 0.25 * 0.25 = 0.125, and
  // at 0.75 the mirror image, 1 - 0.125 = 0.875. EaseOutBounce at 0.5 lies in the second arc, 0.75
  // + 0.015625 = 0.765625, and EaseInBounce is the same curve turned round, 1 minus that.
  struct Case {
    MotionType type;
    float t;
    float expected;
    // Null means the default record, which the loop below puts in its place.
    const EasingEquationsParameters* params;
  } cases[] = {
      {MotionType::Linear, 0.3f, 0.3f, nullptr},
      {MotionType::Linear, 1.7f, 1.7f, nullptr},  // t is not clamped
      {MotionType::EaseIn, 0.5f, 0.25f, nullptr},
      {MotionType::EaseIn, -0.5f, -0.125f, &odd},  // a negative base with a whole power
      {MotionType::EaseOut, 0.5f, 0.75f, nullptr},
      {MotionType::EaseOut, 0.5f, 0.875f, &odd},  // odd power: the absolute value, no overshoot
      {MotionType::EaseInOut, 0.25f, 0.125f, nullptr},
      {MotionType::EaseInOut, 0.5f, 0.5f, nullptr},  // second branch at exactly 0.5
      {MotionType::EaseInOut, 0.5f, 0.5f, &odd},
      {MotionType::EaseInOut, 0.75f, 0.875f, nullptr},
      {MotionType::EaseOutBounce, 0.5f, 0.765625f, nullptr},
      {MotionType::EaseOutBounce, 0.0f, 0.0f, nullptr},
      {MotionType::EaseInBounce, 0.5f, 1.0f - 0.765625f, nullptr},
      {MotionType::EaseInOutBounce, 0.5f, 0.5f, nullptr},
      {MotionType::EaseInOutBounce, 0.0f, 0.0f, nullptr},
      {MotionType::EaseInOutBounce, 1.0f, 1.0f, nullptr},
      {static_cast<MotionType>(11), 0.5f, 0.0f, nullptr},
      {static_cast<MotionType>(-1), 0.5f, 0.0f, nullptr},
  };
  const EasingEquationsParameters defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " t " << c.t);
    EXPECT_NEAR(Eval(c.t, c.type, c.params ? *c.params : defaults), c.expected, 1e-6f);
  }
}

TEST(EasingTest, EachKindReadsOnlyItsOwnSubRecord) {
  EasingEquationsParameters p;
  p.EaseIn.EasingPower = 3;
  p.EaseOutElastic.ElasticityPower = 0.2f;
  EXPECT_FLOAT_EQ(Eval(0.5f, MotionType::EaseIn, p), 0.125f);
  EXPECT_FLOAT_EQ(Eval(0.5f, MotionType::EaseOut, p), 0.75f);  // still power 2
  EXPECT_FLOAT_EQ(Eval(0.3f, MotionType::EaseInElastic, p), Eval(0.3f, MotionType::EaseInElastic));
  // Together with the line above, this shows that the 0.2 reached the out-elastic and not the
  // in-elastic, which still runs on 0.5.
  EXPECT_NE(Eval(0.3f, MotionType::EaseOutElastic, p), Eval(0.3f, MotionType::EaseOutElastic));

  // Linear and the bounces never look at the parameters.
  EasingEquationsParameters wild;
  // These values are far from the defaults, so a kind that read any of them would give a visibly
  // different result. The comparison is exact because both calls should do the same arithmetic.
  wild.Custom.Curve = Curve::Constant(9);
  wild.EaseIn.EasingPower = wild.EaseOut.EasingPower = wild.EaseInOut.EasingPower = -7;
  wild.EaseInElastic.ElasticityPower = wild.EaseOutElastic.ElasticityPower = 3;
  for (MotionType type : {MotionType::Linear, MotionType::EaseInBounce, MotionType::EaseOutBounce,
                          MotionType::EaseInOutBounce})
    for (float t : {0.1f, 0.45f, 0.8f}) EXPECT_EQ(Eval(t, type, wild), Eval(t, type));
}

TEST(EasingTest, ElasticKindsAreExactAtBothEndsAndOvershootBetween) {
  // The list runs from 0 through 1 and beyond, because the period shrinks as the power grows and
  // dividing by a period of 0 would give infinities or NaN.
  for (float m : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f, 2.0f}) {
    EasingEquationsParameters p;
    p.EaseInElastic.ElasticityPower = p.EaseOutElastic.ElasticityPower = p.EaseInOutElastic.ElasticityPower = m;
    for (MotionType type : {MotionType::EaseInElastic, MotionType::EaseOutElastic, MotionType::EaseInOutElastic}) {
      SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(type) << " m " << m);
      // Compared exactly and not within a tolerance, so that a motion starts and lands precisely
      // on its end points whatever the elasticity.
      EXPECT_EQ(Eval(0.0f, type, p), 0.0f);
      EXPECT_EQ(Eval(1.0f, type, p), 1.0f);
      for (float t = 0.05f; t < 1.0f; t += 0.1f) EXPECT_TRUE(std::isfinite(Eval(t, type, p)));
    }
  }
  // With no period left (ElasticityPower 1 or more) the ease runs straight.
  EasingEquationsParameters flat;
  flat.EaseOutElastic.ElasticityPower = 1.0f;
  EXPECT_FLOAT_EQ(Eval(0.3f, MotionType::EaseOutElastic, flat), 0.3f);
  // The out-elastic swings past 1 early on.
  float peak = 0;
  // Samples the default out-elastic in steps of 0.01 and keeps the highest value. The peak starts
  // at 0, so the check below passes only if some sample really exceeds 1.
  for (float t = 0.01f; t < 1.0f; t += 0.01f) peak = std::max(peak, Eval(t, MotionType::EaseOutElastic));
  EXPECT_GT(peak, 1.0f);
}

TEST(EasingTest, BounceMeetsOneAtTheEndAndAroundTheLastBreak) {
  EXPECT_EQ(Eval(1.0f, MotionType::EaseOutBounce), 1.0f);
  // This is 10/11 as a float, where the third arc hands over to the last. The float just below it
  // takes the third arc, 0.9375 + 0.0625, and the bound itself takes the last, 0.984375 +
  // 0.015625, so both come to 1.
  const float edge = 0.90909094f;
  EXPECT_NEAR(Eval(std::nextafter(edge, 0.0f), MotionType::EaseOutBounce), 1.0f, 1e-6f);
  EXPECT_NEAR(Eval(edge, MotionType::EaseOutBounce), 1.0f, 1e-6f);
  // Each row's curve meets the next at its bound.
  for (float bound : {0.36363637f, 0.72727275f}) {
    // Compares the two neighbouring floats with each other, since they fall in different rows. A
    // wrong offset in either row would make the motion jump at the bound.
    EXPECT_NEAR(EasingEquations::Bounce(std::nextafter(bound, 0.0f)), EasingEquations::Bounce(bound), 1e-5f);
  }
}

}  // namespace
}  // namespace hd
