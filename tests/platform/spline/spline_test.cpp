// The Bézier chain: world points and directions along t, inside and outside 0..1.
#include <gtest/gtest.h>

#include <cmath>

#include "core/BezierSpline.h"
#include "core/Log.h"
#include "core/World.h"

namespace hd {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class SplineTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  BezierSpline* Make(std::vector<Vec3> points) {
    SceneObject* o = world.CreateObject("path");
    auto* spline = o->AddComponent<BezierSpline>();
    spline->points = std::move(points);
    return spline;
  }
  World world;
};

// Two curves: p0..p3 and p3..p6, a hook from the origin over to (4, 0, 0).
const std::vector<Vec3> kHook = {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}, {2, 0, 2}, {3, 0, 2}, {4, 0, 1}, {4, 0, 0}};

TEST_F(SplineTest, PointsAndDirectionsInWorldSpaceClampedOutsideTheRange) {
  BezierSpline* spline = Make(kHook);
  // At (10, 0, 0), turned 90 degrees (local +Z faces world +X, local +X faces
  // world -Z) and doubled: local (x, y, z) is world (10 + 2z, 2y, -2x).
  spline->object()->SetPosition({10, 0, 0});
  spline->object()->SetEulerAngles({0, 90, 0});
  spline->object()->SetLocalScale({2, 2, 2});
  const float r = std::sqrt(0.5f);
  struct Case {
    float t;
    Vec3 point, direction;
  };
  const Case cases[] = {
      {-0.5f, {10, 0, 0}, {1, 0, 0}},           // before the start: the start
      {0.0f, {10, 0, 0}, {1, 0, 0}},            // p0, leaving along p1 - p0
      {0.25f, {12.75f, 0, -1.25f}, {r, 0, -r}},  // the middle of the first curve
      {0.5f, {14, 0, -4}, {0, 0, -1}},          // p3: the second curve's start
      {0.75f, {12.75f, 0, -6.75f}, {-r, 0, -r}},
      {1.0f, {10, 0, -8}, {-1, 0, 0}},          // p6, arriving along p6 - p5
      {1.5f, {10, 0, -8}, {-1, 0, 0}},          // past the end: the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "t = " << c.t);
    ExpectNear(spline->GetPoint(c.t), c.point);
    ExpectNear(spline->GetDirection(c.t), c.direction);
    EXPECT_NEAR(spline->GetDirection(c.t).Length(), 1.0f, 1e-5f);
  }
  EXPECT_EQ(spline->CurveCount(), 2);
}

TEST_F(SplineTest, DirectionTakesTheObjectsScaleButNotItsPosition) {
  BezierSpline* spline = Make(kHook);
  spline->object()->SetPosition({-5, 7, 3});
  spline->object()->SetLocalScale({1, 1, 3});
  // First curve at u = 0.5: the derivative is (2.25, 0, 2.25); z is tripled.
  ExpectNear(spline->GetDirection(0.25f), Vec3{1, 0, 3} / std::sqrt(10.0f));
  ExpectNear(spline->GetPoint(0.25f), {-5 + 0.625f, 7, 3 + 3 * 1.375f});
}

TEST_F(SplineTest, PointsThatMakeNoWholeChainAreReported) {
  Log::Clear();
  BezierSpline* single = Make({{1, 2, 3}});
  EXPECT_EQ(single->CurveCount(), 0);
  EXPECT_EQ(single->GetPoint(0.5f), (Vec3{1, 2, 3}));
  EXPECT_EQ(single->GetDirection(0.5f), Vec3::Zero());
  EXPECT_EQ(Make({})->GetPoint(1), Vec3::Zero());

  // Five points: one curve and one point left over.
  std::vector<Vec3> five(kHook.begin(), kHook.begin() + 5);
  BezierSpline* extra = Make(five);
  EXPECT_EQ(extra->CurveCount(), 1);
  ExpectNear(extra->GetPoint(1), {2, 0, 2});
  ExpectNear(extra->GetDirection(2), {1, 0, 0});

  // Made and filled before it wakes, as a scene loader does.
  auto o = std::make_unique<SceneObject>("short path");
  o->AddComponent<BezierSpline>()->points = {{0, 0, 0}, {1, 0, 0}};
  world.AddToScene(std::move(o));
  auto p = std::make_unique<SceneObject>("long path");
  p->AddComponent<BezierSpline>()->points = five;
  world.AddToScene(std::move(p));
  EXPECT_TRUE(Log::Contains("BezierSpline on 'short path' has 2 control points"));
  EXPECT_TRUE(Log::Contains("BezierSpline on 'long path' has 5 control points"));
  EXPECT_TRUE(Log::Contains("the last 1 are unused"));

  const ComponentType* type = TypeRegistry::Get().Find("BezierSpline");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(type->FindField("points"), nullptr);
  EXPECT_EQ(type->FindField("points")->type()->element()->kind, ValueKind::Vec3);
}

}  // namespace
}  // namespace hd
