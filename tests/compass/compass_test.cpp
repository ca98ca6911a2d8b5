// The compass: choosing a destination, sliding the slope guide and turning the arrow.
#include <gtest/gtest.h>

#include "core/World.h"
#include "compass/CompassManager.h"

namespace hd {
namespace {

// Each test gets its own fixture, so nothing leaks from one test to the next. The raw pointers are
// borrowed from the world, and the tests don't delete them.
class CompassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* root = world.CreateObject("Compass");
    arrow = world.CreateObject("Arrow", root);
    // Hidden at the start, so a visible arrow later on can only come from the compass.
    arrow->SetActive(false);
    // The arrow must already be a child by now, because the compass takes its first child as the
    // arrow.
    compass = root->AddComponent<CompassManager>();
    guide = world.CreateObject("Guide");
    player = world.CreateObject("Machine");
    station = world.CreateObject("Station");
    museum = world.CreateObject("Museum");
    compass->slopSeparatorTransform = guide;
    compass->playerTransform = player;
    compass->targets = {{station, TargetType::GasStation}, {museum, TargetType::Musuem}};
    // One frame lets the pending Start hook run before the test body. No destination is set yet.
    world.Tick(1 / 60.f);
  }

  // The destination moved here is the station, so tests that use this head for GasStation. The
  // guide has to be placed again for each case because its last slide is the input to the next
  // one.
  void Place(const Vec3& compassAt, const Vec3& playerAt, const Vec3& guideAt, const Vec3& targetAt) {
    compass->object()->SetPosition(compassAt);
    player->SetPosition(playerAt);
    guide->SetPosition(guideAt);
    station->SetPosition(targetAt);
  }

  // The fixed 1/60 s frame makes the turn per frame a known fraction, 5/60.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(1 / 60.f);
  }

  World world;
  CompassManager* compass = nullptr;
  SceneObject *arrow = nullptr, *guide = nullptr, *player = nullptr, *station = nullptr, *museum = nullptr;
};

TEST_F(CompassTest, TakesItsFirstChildAsTheArrowAndPublishesItself) {
  EXPECT_EQ(compass->compassObject.Get(), arrow);
  EXPECT_EQ(CompassManager::instace.Get(), compass);
}

TEST_F(CompassTest, LookAtShowsTheArrowAndKeepsTheOldDestinationWhenNoneMatches) {
  // No entry has this type, yet the arrow must still appear while the destination stays empty.
  compass->LookAt(TargetType::UpgradeShop);
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_FALSE(compass->targetTransform);
  EXPECT_EQ(compass->GetCurrentTarget(), TargetType::Null);

  compass->LookAt(TargetType::Musuem);
  compass->LookAt(TargetType::UpgradeShop);
  EXPECT_EQ(compass->targetTransform.Get(), museum);
  EXPECT_EQ(compass->GetCurrentTarget(), TargetType::Musuem);

  // With two entries of one type the last one wins.
  SceneObject* pad = world.CreateObject("Pad");
  compass->targets.push_back({pad, TargetType::GasStation});
  compass->LookAt(TargetType::GasStation);
  EXPECT_EQ(compass->targetTransform.Get(), pad);
}

TEST_F(CompassTest, CheckArrivedGoesIdleAndIsHarmlessWhenIdle) {
  compass->CheckArrived();
  EXPECT_FALSE(arrow->activeSelf());
  compass->LookAt(TargetType::GasStation);
  compass->CheckArrived();
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_FALSE(compass->targetTransform);
  EXPECT_EQ(compass->GetCurrentTarget(), TargetType::Null);
  // Idle: nothing is moved.
  Place({5, 0, 0}, {5, 0, 0}, {5, 0, 4}, {0, 0, 10});
  // With a destination set, the very first frame would slide the guide from z 4 to about 3.01.
  Run(5);
  EXPECT_EQ(guide->position(), (Vec3{5, 0, 4}));
}

TEST_F(CompassTest, GuideSlidesAlongZByTheDistanceRatio) {
  Place({5, 0, 0}, {5, 0, 0}, {5, 0.05f, 4}, {0, 0, 10});
  compass->LookAt(TargetType::GasStation);
  Run(1);
  // About 7.81 / 11.18 = 0.699, so the guide should land near z = 10 - 6.99 = 3.01, with x and y
  // unchanged.
  const float r = Vec3::Distance({5, 0.05f, 4}, {0, 0, 10}) / Vec3::Distance({5, 0, 0}, {0, 0, 10});
  const Vec3 g = guide->position();
  EXPECT_FLOAT_EQ(g.x, 5);
  EXPECT_FLOAT_EQ(g.y, 0.05f);
  EXPECT_NEAR(g.z, 10 + r * (0 - 10), 1e-5f);

  // On one line parallel to z with the guide between, the guide stays.
  Place({0, 0, 0}, {0, 0, 0}, {0, 0, 4}, {0, 0, 10});
  // The ratio is 6 / 10, and 10 - 0.6 * 10 gives back 4, a resting point of the slide.
  Run(1);
  EXPECT_NEAR(guide->position().z, 4, 1e-5f);

  // Past the machine the ratio is clamped to 1: the guide goes to the machine's z.
  Place({0, 0, 0}, {0, 0, 0}, {0, 0, -20}, {0, 0, 10});
  // The raw ratio is 30 / 10 = 3. Unclamped, it would throw the guide to z -20.
  Run(1);
  EXPECT_NEAR(guide->position().z, 0, 1e-5f);
}

TEST_F(CompassTest, AimsFlatWhenLevelWithTheGuideAndTiltsTowardItOtherwise) {
  // Level within 0.1: straight at the destination, in the horizontal plane.
  Place({5, 1, 0}, {5, 0, 0}, {5, 0.09f, 4}, {0, 3, 10});
  // The compass stands 0.91 above the guide and the machine only 0.09 below it, so the level check
  // has to go by the machine's height.
  compass->LookAt(TargetType::GasStation);
  // Each frame leaves 11/12 of the remaining turn, so after 300 frames nothing measurable is left.
  Run(300);
  const Vec3 flat = Vec3{0 - 5, 0, 10 - 0}.Normalized();
  Vec3 f = compass->object()->forward();
  EXPECT_NEAR(f.x, flat.x, 1e-3f);
  EXPECT_NEAR(f.y, 0, 1e-3f);
  EXPECT_NEAR(f.z, flat.z, 1e-3f);

  // 0.1 or more below the guide: at the guide, tilting up.
  Place({5, 0, 0}, {5, 0, 0}, {5, 2, 4}, {5, 2, 10});
  Run(300);
  f = compass->object()->forward();
  // Read after the run, because the guide has moved. With the machine 2 lower, each frame
  // multiplies its distance to the destination by 10 / 10.2, and it creeps from z 4 to nearly 10.
  const Vec3 toGuide = (guide->position() - Vec3{5, 0, 0}).Normalized();
  EXPECT_GT(f.y, 0.1f);
  EXPECT_NEAR(Vec3::Dot(f, toGuide), 1, 1e-3f);

  // Above it: tilting down.
  Place({5, 4, 0}, {5, 4, 0}, {5, 2, 4}, {5, 2, 10});
  Run(300);
  EXPECT_LT(compass->object()->forward().y, -0.1f);
}

TEST_F(CompassTest, TurnsByFiveTimesTheFrameTimeEachFrame) {
  Place({0, 0, 0}, {0, 0, 0}, {0, 0, 4}, {10, 0, 0});
  // The expected value below is blended from identity, so the starting rotation must be exactly
  // that.
  compass->object()->SetRotation(Quat::Identity());
  compass->LookAt(TargetType::GasStation);
  Run(1);
  const Quat look = Quat::LookRotation(Vec3::Right(), Vec3::Up());
  EXPECT_TRUE(compass->lookDirection == look);
  // One frame covers 1/12 of the way to the look rotation. The step is a share of what remains,
  // not a constant angular speed.
  EXPECT_TRUE(compass->object()->rotation() == Quat::Lerp(Quat::Identity(), look, 5.0f / 60.0f));
}

}  // namespace
}  // namespace hd
