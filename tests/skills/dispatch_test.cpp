// Skills performed by id, and the one running flag.
#include <gtest/gtest.h>

#include "skills/SkillsFixture.h"

namespace hd {
namespace {

using test::SkillsWorld;
using test::TestSkill;

TEST(SkillDispatch, PerformsTheFirstSkillWithTheIdAndIgnoresUnknownIds) {
  SkillsWorld w;
  TestSkill* twin = w.listener->object()->AddComponent<TestSkill>();
  twin->skill_id = SkillKeys::Radar_Skill;
  w.Run();
  ASSERT_EQ(w.listener->skills.size(), 3u);

  w.listener->PerformSkill("NO_SUCH_SKILL");
  EXPECT_FALSE(w.listener->_currentRunningSkill);
  w.listener->PerformSkill("radar_skill");  // ids compare exactly
  EXPECT_FALSE(w.listener->_currentRunningSkill);

  w.listener->PerformSkill(std::string(SkillKeys::Radar_Skill));
  EXPECT_EQ(w.radarSkill->performed, 1);
  EXPECT_EQ(twin->performed, 0);
  EXPECT_EQ(w.listener->_currentRunningSkill.Get(), w.radarSkill);

  w.listener->PerformSkill("NO_SUCH_SKILL");  // leaves the current skill alone
  EXPECT_EQ(w.listener->_currentRunningSkill.Get(), w.radarSkill);
}

TEST(SkillDispatch, TheRunningIdFollowsTheFlagAndTheLatestRequest) {
  SkillsWorld w;
  w.Run();
  EXPECT_FALSE(w.listener->IsPerformingSkill());
  EXPECT_EQ(w.listener->GetRunningSkill_ID(), std::nullopt);

  w.listener->PerformSkill(std::string(SkillKeys::Bomb_Skill));
  EXPECT_TRUE(w.listener->IsPerformingSkill());
  EXPECT_EQ(w.listener->GetRunningSkill_ID(), SkillKeys::Bomb_Skill);

  // Asked while the bomb runs: the radar refuses to start but becomes the
  // current skill, so the running id names it until the bomb ends.
  w.listener->PerformSkill(std::string(SkillKeys::Radar_Skill));
  EXPECT_EQ(w.radarSkill->performed, 0);
  EXPECT_EQ(w.listener->GetRunningSkill_ID(), SkillKeys::Radar_Skill);

  w.bombSkill->End();
  EXPECT_FALSE(w.listener->IsPerformingSkill());
  EXPECT_EQ(w.listener->GetRunningSkill_ID(), std::nullopt);
  EXPECT_EQ(w.listener->_currentRunningSkill.Get(), w.radarSkill);
}

TEST(SkillDispatch, ARequestBeforeTheFirstFrameStillFindsItsSkill) {
  SkillsWorld w;  // no Tick yet: the dispatcher has not started
  w.listener->PerformSkill(std::string(SkillKeys::Bomb_Skill));
  EXPECT_EQ(w.bombSkill->performed, 1);
  w.Run();  // starting later does not gather twice
  EXPECT_EQ(w.listener->skills.size(), 2u);
}

TEST(SkillDispatch, ApplyOfADefinitionPerformsItsSkill) {
  SkillsWorld w;
  w.Run();
  w.bomb->Apply();
  EXPECT_EQ(w.bombSkill->performed, 1);
}

}  // namespace
}  // namespace hd
