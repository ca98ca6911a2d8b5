/*
 * Pins the math types down by example, mostly with tables of inputs and expected results that one
 * loop walks through. The rotation tests rest on conventions checked first: x right, y up, z
 * forward, angles in degrees, positive yaw clockwise from above, and products that apply the right
 * operand first. Vectors are compared axis by axis, but rotations by the angle between them,
 * because a quaternion and its negation turn things the same way. Degenerate inputs such as zero
 * vectors, opposite directions and vertical pitch sit beside ordinary ones. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/ColorRGBA.h"
#include "core/Mathf.h"
#include "core/Quat.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

namespace {
using namespace hd;

// Readable failure messages (kept local so no other test's printers clash).
std::string Str(const Vec3& v) {
  std::ostringstream o;
  o << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return o.str();
}
std::string Str(const Quat& q) {
  std::ostringstream o;
  // The raw components show the sign of the quaternion, which the Euler angles hide.
  o << "Quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler " << Str(q.EulerAngles());
  return o.str();
}

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  // The tolerance applies to each axis, not to the distance. A NaN component makes its comparison
  // false and so counts as a mismatch.
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(a) << " vs " << Str(b);
}

// Same rotation, allowing a little more rounding than operator== does.
::testing::AssertionResult SameRotation(const Quat& a, const Quat& b, float tolDeg = 0.01f) {
  // The angle ignores the sign of the quaternion, so q and -q pass as equal. A NaN angle fails the
  // test below and is reported.
  const float angle = Quat::Angle(a, b);
  if (angle <= tolDeg) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Str(a) << " vs " << Str(b) << " differ by " << angle << " deg";
}

// Works on the squared length, so 1e-4 allows an error of about 5e-5 in the length itself.
bool IsUnit(const Quat& q) { return std::fabs(Quat::Dot(q, q) - 1.0f) < 1e-4f; }

// ---- Conventions -----------------------------------------------------------

TEST(MathConvention, EulerTurnsEachAxisTheConventionsWay) {
  struct Case {
    Vec3 euler, in, out;
  };
  // Tracing {0, 90, 90} on up: the roll takes up to left, then the yaw takes left to forward. With
  // yaw first, up would stay put and the roll would end at left.
  const Case cases[] = {
      {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},  // yaw: clockwise from above
      {{0, 90, 0}, Vec3::Right(), Vec3::Back()},
      {{-90, 0, 0}, Vec3::Forward(), Vec3::Up()},  // negative pitch looks up
      {{90, 0, 0}, Vec3::Forward(), Vec3::Down()},
      {{0, 0, 90}, Vec3::Right(), Vec3::Up()},
      // Order: roll, then pitch, then yaw (each pair reversed gives another answer).
      {{0, 90, 90}, Vec3::Up(), Vec3::Forward()},
      {{90, 90, 0}, Vec3::Up(), Vec3::Right()},
      {{90, 0, 90}, Vec3::Right(), Vec3::Forward()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Euler" << Str(c.euler) << " * " << Str(c.in));
    EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.in, c.out));
  }
  EXPECT_TRUE(Near(Quat::Euler(0, 90, 0).Forward(), Vec3::Right()));
  EXPECT_TRUE(Near(Quat::Euler(-90, 0, 0).Up(), Vec3::Back()));
  // The operand order that suits x right, y up and z forward. Swapping the operands flips the sign
  // of the result.
  EXPECT_EQ(Vec3::Cross(Vec3::Forward(), Vec3::Right()), Vec3::Up());
  EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
}

TEST(MathConvention, ProductAppliesRightOperandFirst) {
  const Quat yaw = Quat::Euler(0, 90, 0), pitchUp = Quat::Euler(-90, 0, 0);
  // The pitch takes forward to up, which the yaw leaves alone. In the reversed product the yaw
  // takes forward to right, which lies on the pitch axis and stays there.
  EXPECT_TRUE(Near((yaw * pitchUp) * Vec3::Forward(), Vec3::Up()));
  EXPECT_TRUE(Near((pitchUp * yaw) * Vec3::Forward(), Vec3::Right()));
  // Euler is therefore yaw * pitch * roll, with the rightmost factor, roll, applied first.
  EXPECT_TRUE(SameRotation(Quat::Euler(10, 20, 30),
                           Quat::Euler(0, 20, 0) * Quat::Euler(10, 0, 0) * Quat::Euler(0, 0, 30)));
}

// ---- Euler <-> quaternion ----------------------------------------------------

TEST(QuatEuler, AnglesComeBackInRange) {
  struct Case {
    Vec3 in, out;
  };
  // Angles come back from 0 up to 360, so -10 reads 350 and 400 reads 40. Looking straight up, in
  // the last row, yaw 30 and roll 40 merge into yaw 70 with roll 0.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{45, 400, 0}, {45, 40, 0}},
      {{0, 180, 0}, {0, 180, 0}},
      {{0, 0, 359.5f}, {0, 0, 359.5f}},
      {{80, 200, 170}, {80, 200, 170}},
      {{180, 0, 0}, {0, 180, 180}},  // pitch past 90 comes back as its twin
      // Straight up or down, yaw and roll share an axis: the turn goes to yaw.
      {{90, 30, 0}, {90, 30, 0}},
      {{-90, 30, 40}, {270, 70, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Euler" << Str(c.in));
    const Vec3 e = Quat::Euler(c.in).EulerAngles();
    for (int i = 0; i < 3; ++i) {
      // Compares around the circle: 359.999 against 0 is a miss of 0.001, where plain subtraction
      // would report almost 360.
      EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.out[i]), 0.0f, 1e-2f) << "axis " << i << " got " << Str(e);
    }
  }
}

TEST(QuatEuler, RoundTripsOverAGridAndAtThePoles) {
  // Compares the rebuilt rotation and not the angles, since different triples can describe one
  // rotation.
  auto check = [](Vec3 in) {
    const Quat q = Quat::Euler(in);
    const Vec3 e = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f) << Str(in);
      // Strictly below 360. Adding 360 to a tiny negative angle such as -1e-6 rounds to exactly
      // 360 in a float, and the near-zero entries of the list below try that.
      EXPECT_LT(e[i], 360.0f) << Str(in);
    }
    EXPECT_TRUE(SameRotation(Quat::Euler(e), q, 0.02f)) << "from " << Str(in) << " got " << Str(e);
  };
  // The uneven steps give 10 * 11 * 6 = 660 rotations. None of them has a pitch of exactly 90 or
  // -90, so the poles need their own list.
  for (float x = -180; x <= 180; x += 37)
    for (float y = -180; y <= 360; y += 53)
      for (float z = -180; z <= 180; z += 71) check({x, y, z});
  // Straight up/down, and close to it, where yaw and roll share an axis.
  const Vec3 poles[] = {{90, 30, 0},    {-90, 30, 40},   {270, 45, 10},  {89.99f, 30, 10},
                        {-89.9f, 0, 5}, {90, 0, 0},      {-1e-6f, 0, 0}, {0, -1e-5f, 1e-6f}};
  for (const Vec3& p : poles) check(p);
}

// ---- Building rotations ------------------------------------------------------

TEST(QuatBuild, LookRotationFacesForwardAndKeepsUpUp) {
  struct Case {
    Vec3 forward, up;
    Quat expected;
  };
  // Forward need not have unit length. {0, 1, 1} looks 45 degrees up, which is pitch -45 because
  // negative pitch looks up. With right as the up vector, the result rolls by -90 to carry up over
  // to right.
  const Case cases[] = {
      {Vec3::Forward(), Vec3::Up(), Quat::Identity()},
      {Vec3::Right(), Vec3::Up(), Quat::Euler(0, 90, 0)},
      {Vec3::Back(), Vec3::Up(), Quat::Euler(0, 180, 0)},
      {{1, 0, 1}, Vec3::Up(), Quat::Euler(0, 45, 0)},
      {{0, 1, 1}, Vec3::Up(), Quat::Euler(-45, 0, 0)},
      {{0, 0, 5}, {0, 1, 1}, Quat::Identity()},  // up need not be square to forward
      {Vec3::Forward(), Vec3::Right(), Quat::Euler(0, 0, -90)},
      // Degenerate: forward along up, or no up at all.
      {Vec3::Up(), Vec3::Up(), Quat::Euler(-90, 0, 0)},
      {Vec3::Down(), Vec3::Up(), Quat::Euler(90, 0, 0)},
      {{0, 3, 0}, {0, -2, 0}, Quat::Euler(-90, 0, 0)},
      {Vec3::Right(), Vec3::Zero(), Quat::Euler(0, 90, 0)},
      {Vec3::Zero(), Vec3::Up(), Quat::Identity()},
      {{1e-7f, 0, 0}, Vec3::Up(), Quat::Identity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "forward " << Str(c.forward) << " up " << Str(c.up));
    const Quat q = Quat::LookRotation(c.forward, c.up);
    // Checked for the degenerate rows too, where dividing by a vanishing length would give NaN.
    EXPECT_TRUE(IsUnit(q)) << Str(q);
    EXPECT_TRUE(SameRotation(q, c.expected));
    // A zero forward has no direction to compare with, so such a row is judged by its expected
    // rotation alone.
    if (c.forward.Length() > Mathf::Epsilon) {
      EXPECT_TRUE(Near(q.Forward(), c.forward.Normalized()));
    }
  }
}

TEST(QuatBuild, FromToRotationAndAngleAxis) {
  // The opposite pairs are the hard ones: their cross product is zero, so it yields no axis and
  // one has to be chosen. The equal pair has a zero cross product as well but needs no turn.
  const Vec3 dirs[][2] = {{Vec3::Forward(), Vec3::Right()}, {{1, 2, 3}, {-2, 0.5f, 1}},
                          {Vec3::Forward(), Vec3::Back()},  {Vec3::Up(), {0, -4, 0}},
                          {Vec3::Right(), Vec3::Right()}};
  for (const auto& d : dirs) {
    SCOPED_TRACE(::testing::Message() << Str(d[0]) << " -> " << Str(d[1]));
    const Quat q = Quat::FromToRotation(d[0], d[1]);
    EXPECT_TRUE(IsUnit(q));
    // Both sides are normalised because a rotation keeps length, while {1, 2, 3} and {-2, 0.5, 1}
    // differ in theirs.
    EXPECT_TRUE(Near(q * d[0].Normalized(), d[1].Normalized()));
  }
  // Turning a level direction round keeps it level.
  EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::Forward(), Vec3::Back()), Quat::Euler(0, 180, 0)));
  // A zero vector points nowhere, so there is nothing to turn and the result is identity.
  EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());

  float deg = -1;
  Vec3 axis;
  // The axis goes in with length about 1.41 and must come back with unit length, without affecting
  // the angle.
  Quat::AngleAxis(120, {1, 1, 0}).ToAngleAxis(deg, axis);
  EXPECT_NEAR(deg, 120, 1e-3f);
  EXPECT_TRUE(Near(axis, Vec3{1, 1, 0}.Normalized()));
  // No turn means no axis of its own, so a fixed one, right, is reported and callers still get a
  // usable direction.
  Quat::Identity().ToAngleAxis(deg, axis);
  EXPECT_EQ(deg, 0);
  EXPECT_EQ(axis, Vec3::Right());
  EXPECT_EQ(Quat::AngleAxis(30, Vec3::Zero()), Quat::Identity());

  const Quat q = Quat::Euler(20, 130, -40);
  EXPECT_TRUE(SameRotation(q * q.Inverse(), Quat::Identity()));
  // The vector is rotated and then rotated back, so the inverse is tested on a vector as well as
  // in a product.
  EXPECT_TRUE(Near(q.Inverse() * (q * Vec3{1, 2, 3}), {1, 2, 3}));
}

// ---- Interpolation and angles -----------------------------------------------

TEST(QuatInterp, MidpointsTakeTheShortWay) {
  const Quat yaw90 = Quat::Euler(0, 90, 0);
  const Quat negYaw90{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};  // same rotation, other sign
  struct Case {
    Quat a, b, mid;
  };
  // From yaw 10 to yaw 350 the short arc is 20 degrees through 0, so the midpoint is identity and
  // not yaw 180. Likewise 270 is reached by turning 90 the other way, halfway at -45.
  const Case cases[] = {
      {Quat::Identity(), yaw90, Quat::Euler(0, 45, 0)},
      {Quat::Identity(), negYaw90, Quat::Euler(0, 45, 0)},
      {Quat::Euler(0, 10, 0), Quat::Euler(0, 350, 0), Quat::Identity()},
      {Quat::Euler(0, 0, 0), Quat::Euler(0, 270, 0), Quat::Euler(0, -45, 0)},
      {yaw90, negYaw90, yaw90},  // equal rotations: no division by sin(0)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << Str(c.a) << " to " << Str(c.b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(c.a, c.b, 0.5f), c.mid));
    // By symmetry Lerp and Slerp agree halfway, so one expected value serves both. At other
    // fractions they part, and the quarter point below is checked for Slerp only.
    EXPECT_TRUE(SameRotation(Quat::Lerp(c.a, c.b, 0.5f), c.mid));
    EXPECT_TRUE(IsUnit(Quat::Slerp(c.a, c.b, 0.5f)));
  }
  // Slerp keeps constant speed; t is clamped unless asked not to be.
  EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), yaw90, 0.25f), Quat::Euler(0, 22.5f, 0)));
  EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), yaw90, 2.0f), yaw90));
  EXPECT_TRUE(SameRotation(Quat::Lerp(Quat::Identity(), yaw90, -1.0f), Quat::Identity()));
  // Unclamped, t = 2 carries on past the end: twice 90 degrees is 180. The clamped call above
  // stops at 90.
  EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(Quat::Identity(), yaw90, 2.0f), Quat::Euler(0, 180, 0)));
}

TEST(QuatInterp, AngleAndRotateTowards) {
  struct Case {
    Quat a, b;
    float deg;
  };
  // For the 0.01 degree row, the cosine of half the angle is about 1 - 4e-9, which a float rounds
  // to 1. An arccosine of that would give 0.
  const Case cases[] = {
      {Quat::Identity(), Quat::Euler(0, 90, 0), 90},
      {Quat::Identity(), Quat::Euler(0, 270, 0), 90},
      {Quat::Euler(0, 10, 0), Quat::Euler(0, 350, 0), 20},
      {Quat::Identity(), Quat::Euler(180, 0, 0), 180},
      {Quat::Identity(), {0, 0, 0, -1}, 0},
      {Quat::Identity(), Quat::Euler(0.01f, 0, 0), 0.01f},  // small angles do not round to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << Str(c.a) << " to " << Str(c.b));
    // The tolerance is well below 0.01, so a small angle rounded to 0 would fail.
    EXPECT_NEAR(Quat::Angle(c.a, c.b), c.deg, 2e-3f);
  }
  const Quat target = Quat::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quat::RotateTowards(Quat::Identity(), target, 30), Quat::Euler(0, 30, 0)));
  // The step of 100 exceeds the 90 that remain, so the result is the target itself, with no
  // overshoot.
  EXPECT_EQ(Quat::RotateTowards(Quat::Identity(), target, 100), target);
  // A negative step with nothing left to turn: there is no direction to back away in, so the
  // target comes back.
  EXPECT_EQ(Quat::RotateTowards(target, target, -5), target);
  // Equality compares rotations and not components, so the negated identity is equal, while one
  // degree is enough to differ.
  EXPECT_TRUE((Quat::Identity() == Quat{0, 0, 0, -1}));
  EXPECT_FALSE(Quat::Identity() == Quat::Euler(0, 1, 0));
}

// ---- Vectors -------------------------------------------------------------------

TEST(VecMath, NormalizeLengthsAndTinyVectors) {
  struct Case {
    Vec3 in, out;
  };
  // These rows bracket the cutoff below which a vector counts as zero: length 7.1e-6 gives zero,
  // while 2e-5 still normalises to full length.
  const Case cases[] = {
      {{0, 3, 4}, {0, 0.6f, 0.8f}},
      {{1e-6f, 0, 0}, {0, 0, 0}},
      {{5e-6f, 5e-6f, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
      {{2e-5f, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(c.in.Normalized(), c.out)) << Str(c.in);
  Vec3 v{0, 0, 1e-6f};
  // The in-place form has to follow the same rule and set a tiny vector to zero, not leave it as
  // it was.
  v.Normalize();
  EXPECT_EQ(v, Vec3::Zero());
  EXPECT_EQ((Vec2{1e-6f, 0}.Normalized()), Vec2::Zero());
  const Vec2 n = Vec2{3, -4}.Normalized();
  EXPECT_FLOAT_EQ(n.x, 0.6f);
  EXPECT_FLOAT_EQ(n.y, -0.8f);
  // Length 10 is cut to 5, while the vector of length 1 on the next line is already within the
  // limit and stays unchanged.
  EXPECT_FLOAT_EQ(Vec3::ClampMagnitude({0, 6, 8}, 5).Length(), 5);
  EXPECT_EQ(Vec3::ClampMagnitude({0, 1, 0}, 5), (Vec3{0, 1, 0}));
}

TEST(VecMath, AnglesProjectionsAndSteps) {
  EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Forward(), Vec3::Right()), 90);
  // Seen along the given axis, forward to right is positive, matching positive yaw. Swapping the
  // two directions flips the sign.
  EXPECT_FLOAT_EQ(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90);
  EXPECT_FLOAT_EQ(Vec3::SignedAngle(Vec3::Right(), Vec3::Forward(), Vec3::Up()), -90);
  EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Up(), Vec3::Down()), 180);
  // No angle exists for a zero vector. The result is 0, where dividing by the lengths would give
  // NaN.
  EXPECT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Up()), 0);
  // The cosine of 0.01 degrees rounds to 1 in a float, so an arccosine of it would lose the angle.
  EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Quat::Euler(0, 0.01f, 0) * Vec3::Forward()), 0.01f, 1e-4f);
  EXPECT_FLOAT_EQ(Vec2::SignedAngle(Vec2::Right(), Vec2::Up()), 90);
  EXPECT_FLOAT_EQ(Vec2::Angle(Vec2::Up(), Vec2::Right()), 90);

  // The length of the second vector must not matter: the dot product 8 over the squared length 4
  // is 2, and 2 * {0, 2, 0} gives y 4.
  EXPECT_TRUE(Near(Vec3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
  EXPECT_TRUE(Near(Vec3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
  // Projecting on a zero vector would divide by its squared length, 0, so it has to return zero
  // instead.
  EXPECT_EQ(Vec3::Project({3, 4, 5}, Vec3::Zero()), Vec3::Zero());
  EXPECT_TRUE(Near(Vec3::Reflect({1, -1, 0}, Vec3::Up()), {1, 1, 0}));

  EXPECT_TRUE(Near(Vec3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3}));
  EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), (Vec3{0, 0, 10}));
  EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {2, 4, 6}, 1.5f), (Vec3{2, 4, 6}));
  EXPECT_EQ(Vec3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 1.5f), (Vec3{3, 6, 9}));
  // {2, 4, 6} minus {2, 2, 2}, since dividing by 0.5 doubles.
  EXPECT_EQ((2.0f * Vec3{1, 2, 3} - Vec3{1, 1, 1} / 0.5f), (Vec3{0, 2, 4}));
  EXPECT_EQ(Vec3::Min({1, 5, 3}, {4, 2, 6}), (Vec3{1, 2, 3}));
}

// ---- Mathf ---------------------------------------------------------------------

TEST(MathfEdges, TableOfEdgeValues) {
  struct Case {
    const char* what;
    float got, want;
  };
  // Reversed InverseLerp: (2.5 - 10) / (0 - 10) = 0.75. DeltaAngle takes the short way and reports
  // either half turn as +180. PingPong(3, 2) climbs to 2 and is back at 1. The LerpAngle result
  // may read 0 or 360, so it is passed through DeltaAngle. The tiny Repeat row becomes 1 or 0
  // because the tolerance below could not tell 360 from just under it.
  const Case cases[] = {
      {"InverseLerp a==b", Mathf::InverseLerp(3, 3, 7), 0},
      {"InverseLerp below", Mathf::InverseLerp(0, 10, -5), 0},
      {"InverseLerp above", Mathf::InverseLerp(0, 10, 15), 1},
      {"InverseLerp reversed", Mathf::InverseLerp(10, 0, 2.5f), 0.75f},
      {"MoveTowards step", Mathf::MoveTowards(0, 10, 3), 3},
      {"MoveTowards no overshoot", Mathf::MoveTowards(0, 10, 20), 10},
      {"MoveTowards down", Mathf::MoveTowards(10, 0, 3), 7},
      {"MoveTowards there", Mathf::MoveTowards(5, 5, 1), 5},
      {"DeltaAngle wraps", Mathf::DeltaAngle(0, 190), -170},
      {"DeltaAngle across 0", Mathf::DeltaAngle(350, 10), 20},
      {"DeltaAngle back across 0", Mathf::DeltaAngle(10, 350), -20},
      {"DeltaAngle half turn", Mathf::DeltaAngle(0, 180), 180},
      {"DeltaAngle minus half turn", Mathf::DeltaAngle(0, -180), 180},
      {"DeltaAngle whole turns", Mathf::DeltaAngle(720, 0), 0},
      {"LerpAngle short way", Mathf::DeltaAngle(Mathf::LerpAngle(350, 10, 0.5f), 0), 0},
      {"Repeat", Mathf::Repeat(370, 360), 10},
      {"Repeat negative", Mathf::Repeat(-30, 360), 330},
      {"Repeat tiny negative stays below len", Mathf::Repeat(-1e-7f, 360) < 360 ? 1.0f : 0.0f, 1},
      {"Repeat zero length", Mathf::Repeat(5, 0), 0},
      {"PingPong", Mathf::PingPong(3, 2), 1},
      {"Sign zero", Mathf::Sign(0), 1},
      {"Sign negative", Mathf::Sign(-0.5f), -1},
      {"Lerp clamps", Mathf::Lerp(0, 10, 2), 10},
      {"SmoothStep mid", Mathf::SmoothStep(0, 10, 0.5f), 5},
      {"SmoothStep clamps", Mathf::SmoothStep(0, 10, -1), 0},
      {"SmoothStep ease", Mathf::SmoothStep(0, 1, 0.25f), 0.15625f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;

  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-6f));
  // The tolerance grows with the values: a gap of 1 at a million is one part in a million, like
  // the gap on the line above.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 1.0f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(MathfEdges, SmoothDampSettlesWithoutOvershoot) {
  float vel = 0, x = 0;
  float peak = 0;
  for (int i = 0; i < 300; ++i) {
    // The velocity is carried from call to call through vel, so the same variable must be passed
    // each frame. 300 frames are 5 seconds, about 17 times the smoothing time.
    x = Mathf::SmoothDamp(x, 10, vel, 0.3f, 1.0f / 60.0f);
    peak = Mathf::Max(peak, x);
  }
  EXPECT_NEAR(x, 10, 1e-3f);
  EXPECT_LE(peak, 10);
  // maxSpeed limits a single step.
  vel = 0;
  // At most 5 units per second for 0.1 seconds, so 0.5, although the target is 100 away and the
  // smoothing time is very short.
  EXPECT_LE(Mathf::SmoothDamp(0, 100, vel, 0.01f, 0.1f, 5), 0.5f + 1e-4f);
  // A zero frame changes nothing.
  vel = 2;
  EXPECT_EQ(Mathf::SmoothDamp(3, 10, vel, 0.3f, 0), 3);
  EXPECT_EQ(vel, 2);
}

// ---- Colours -------------------------------------------------------------------

static_assert(ColorRGBA::FromHex("#000000") == ColorRGBA::Black());

TEST(ColorHex, ParsesBothFormsAndRejectsBadText) {
  struct Case {
    const char* text;
    bool ok;
    ColorRGBA want;
  };
  // Hex 80 is 128, so that alpha is 128 / 255, about 0.5. Six digits leave alpha at 1. The
  // rejected rows cover a missing hash, counts of 4, 7 and 9 digits, and characters that are not
  // hex digits.
  const Case cases[] = {
      {"#FF0000", true, ColorRGBA::Red()},
      {"#ffffff", true, ColorRGBA::White()},
      {"#00ff0080", true, {0, 1, 0, 128 / 255.0f}},
      {"#0000FF00", true, ColorRGBA::Blue().WithAlpha(0)},
      {"", false, {}},
      {"FF0000", false, {}},
      {"#FF00", false, {}},
      {"#GG0000", false, {}},
      {"#FF0000F", false, {}},
      {"#FF0000FF0", false, {}},
      {"#FF 000", false, {}},
  };
  // Unusual values on purpose, so any write made by a failed parse would show.
  const ColorRGBA untouched{0.1f, 0.2f, 0.3f, 0.4f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ColorRGBA out = untouched;
    EXPECT_EQ(ColorRGBA::TryParseHex(c.text, out), c.ok);
    // For a rejected row the table's colour is ignored, and the output must still hold what it had
    // before the call.
    const ColorRGBA want = c.ok ? c.want : untouched;
    EXPECT_FLOAT_EQ(out.r, want.r);
    EXPECT_FLOAT_EQ(out.g, want.g);
    EXPECT_FLOAT_EQ(out.b, want.b);
    EXPECT_FLOAT_EQ(out.a, want.a);
  }
  // Bad text returns the caller's fallback colour.
  EXPECT_EQ(ColorRGBA::FromHex("nope", ColorRGBA::Gray()), ColorRGBA::Gray());
  EXPECT_EQ(ColorRGBA::Lerp(ColorRGBA::Black(), ColorRGBA::White(), 2), ColorRGBA::White());
  // Colours multiply channel by channel: red 1 * 0.5, green and blue 0, alpha 1 * 1.
  EXPECT_EQ(ColorRGBA::Red() * ColorRGBA::Gray(), (ColorRGBA{0.5f, 0, 0, 1}));
}

}  // namespace
