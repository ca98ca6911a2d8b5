// The boost: double animation speed and free strikes for its time, a timer
// that runs down, and an end that comes also when the skill is switched off.
#include <gtest/gtest.h>

#include "WorldSkillsFixture.h"
#include "energy/PlayerData.h"
#include "machine/PlayerSensor.h"

namespace hd::test {
namespace {

struct BoostWorld : SkillsWorld {
  PlayerData* data = machine->AddComponent<PlayerData>();
  PlayerSensor* sensor = machine->AddComponent<PlayerSensor>();

  // One strike of the dig loop; the energy it cost.
  float Strike() {
    const float before = data->MachineEnergy;
    sensor->HitTile();
    return before - data->MachineEnergy;
  }
  void Fire() { listener->PerformSkill(std::string(SkillKeys::DigSpeed_Skill)); }
};

TEST(HighDigTest, TheBoostDoublesTheSpeedRunsTheTimerDownAndStrikesFreeForItsTimeOnly) {
  BoostWorld w;
  w.Frames(2);
  EXPECT_EQ(w.Strike(), PlayerSensor::kStrikeCost);
  w.Fire();
  EXPECT_TRUE(w.Running());
  EXPECT_EQ(w.animator->speed, HighDigSkill::kBoostSpeed);
  EXPECT_TRUE(w.timer->activeSelf());
  EXPECT_EQ(w.Plays("speed_boost"), 1);
  EXPECT_EQ(w.Strike(), 0);

  w.Seconds(5);
  EXPECT_NEAR(w.timerFill->fillAmount, 0.5f, 2 * SkillsWorld::kFrame / 10);
  EXPECT_EQ(w.Strike(), 0);
  w.Until([&] { return !w.highDig->Boosting(); }, 6);
  EXPECT_FALSE(w.Running());
  EXPECT_EQ(w.animator->speed, 1);
  EXPECT_FALSE(w.timer->activeSelf());
  EXPECT_EQ(w.Strike(), PlayerSensor::kStrikeCost);
}

TEST(HighDigTest, ABoostEndsCleanlyWhenItsSkillIsSwitchedOffAndFindsTheSwappedModel) {
  {
    SCOPED_TRACE("switched off");
    BoostWorld w;
    w.Frames(2);
    w.Fire();
    w.Seconds(1);
    w.highDig->SetEnabled(false);
    EXPECT_FALSE(w.Running());
    EXPECT_EQ(w.animator->speed, 1);
    EXPECT_FALSE(w.timer->activeSelf());
    EXPECT_EQ(w.Strike(), PlayerSensor::kStrikeCost);
  }
  {
    SCOPED_TRACE("model swapped");
    BoostWorld w;
    w.Frames(2);
    w.Fire();
    // An upgrade puts a new model in place of the one sped up.
    w.animator->object()->SetActive(false);
    AnimationController* upgraded = w.world.CreateObject("Tier2", w.machine)->AddComponent<AnimationController>();
    upgraded->speed = HighDigSkill::kBoostSpeed;
    w.Until([&] { return !w.highDig->Boosting(); }, 11);
    EXPECT_EQ(upgraded->speed, 1);
    EXPECT_FALSE(w.Running());
  }
}

TEST(HighDigTest, ABoostOfNoTimeStartsAndEndsInOneCall) {
  BoostWorld w;
  w.highDig->skillDuration = 0;
  w.Frames(2);
  w.Fire();
  EXPECT_EQ(w.Plays("speed_boost"), 1);
  EXPECT_FALSE(w.Running());
  EXPECT_EQ(w.animator->speed, 1);
  EXPECT_FALSE(w.timer->activeSelf());
}

}  // namespace
}  // namespace hd::test
