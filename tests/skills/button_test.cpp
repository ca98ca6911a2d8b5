// Skill buttons: the count shown, and firing a skill spends, stores and
// flushes one use before the skill starts.
#include <gtest/gtest.h>

#include "platform/analytics/InstallAnalytics.h"
#include "shell/AnalyticsManager.h"
#include "skills/SkillsFixture.h"

namespace hd {
namespace {

using test::SkillsWorld;

// Fires skill buttons in a small running world and checks what a press leaves behind. Hold puts
// uses into both the inventory and the store, Perform presses a button, and the tests then compare
// the stack, the stored and flushed counts, the label, the panel and the analytics calls. SetUp
// must have run the scene first, so that the shop is refreshing the buttons and the recorder is
// empty before a test begins.
class SkillButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder = &InstallAnalyticsRecorder(w.world);
    w.world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    w.Shop();
    w.Run();
    recorder->Clear();
  }
  // Add takes one use at a time, while the store gets `uses` itself and not the stack's total. The
  // two agree only if the stack was empty before, so call this once the earlier uses are spent.
  void Hold(InventorySkillData* data, int uses) {
    for (int i = 0; i < uses; ++i) w.inventory->Add(data);
    w.prefs->Set(data->id, uses);
    w.prefs->Flush();
  }
  SkillsWorld w;
  AnalyticsRecorder* recorder = nullptr;
};

TEST_F(SkillButtonTest, ShowsTheCountHeldAndKeepsTheLastItemSeenWhenNoneIsHeld) {
  EXPECT_EQ(SkillsWorld::Text(w.bombButton), "0");
  EXPECT_EQ(w.bombButton->_itemInInventory, nullptr);
  Hold(w.bomb, 2);
  EXPECT_EQ(SkillsWorld::Text(w.bombButton), "2");
  std::shared_ptr<InventoryItem> seen = w.bombButton->_itemInInventory;
  EXPECT_EQ(seen, w.inventory->Get(w.bomb));
  w.inventory->Remove(w.bomb);
  w.inventory->Remove(w.bomb);
  EXPECT_EQ(SkillsWorld::Text(w.bombButton), "0");
  // The second Remove made the inventory drop the item, so Get would give null here, yet the
  // button still holds the same emptied one.
  EXPECT_EQ(w.bombButton->_itemInInventory, seen);
}

TEST_F(SkillButtonTest, FiringTheLastUseStoresZeroAfterTheDeletionAndStartsTheSkill) {
  Hold(w.bomb, 1);
  ASSERT_TRUE(w.panel->Visible());
  // Durable gives -1 for a key that is gone and 0 for a stored zero, so -2 can only mean that the
  // skill never started.
  int storedWhenStarted = -2;
  w.bombSkill->onPerform = [&] { storedWhenStarted = w.prefs->Durable("BOMB_SKILL"); };

  w.bombButton->Perform();
  EXPECT_EQ(w.bombSkill->performed, 1);
  EXPECT_EQ(storedWhenStarted, 0);  // spent, stored and flushed before the start
  // Emptying the stack deletes the key, so the zero has to be written after the removal. In the
  // other order this would read the default, -1.
  EXPECT_EQ(w.prefs->Get("BOMB_SKILL", -1), 0);
  EXPECT_EQ(SkillsWorld::Text(w.bombButton), "0");
  EXPECT_EQ(w.inventory->Get(w.bomb), nullptr);
  EXPECT_FALSE(w.panel->Visible());  // the panel switched
  EXPECT_EQ(recorder->Lines(), std::vector<std::string>{FormatCall(AnalyticsCall::Design("Used:Level0:Powerup:Bomb"))});
}

TEST_F(SkillButtonTest, FiringWithUsesLeftStoresTheCountLeft) {
  Hold(w.radar, 3);
  w.radarButton->Perform();
  EXPECT_EQ(w.prefs->Durable("RADAR_SKILL"), 2);
  EXPECT_EQ(SkillsWorld::Text(w.radarButton), "2");
  EXPECT_EQ(w.listener->GetRunningSkill_ID(), SkillKeys::Radar_Skill);
}

TEST_F(SkillButtonTest, DoesNothingWithNoUseOrWhileASkillRuns) {
  w.radarButton->Perform();  // no use held
  EXPECT_EQ(w.radarSkill->performed, 0);
  EXPECT_TRUE(w.panel->Visible());
  EXPECT_FALSE(w.prefs->Has("RADAR_SKILL"));

  Hold(w.radar, 1);
  Hold(w.bomb, 1);
  w.bombButton->Perform();  // the bomb counts down ...
  ASSERT_TRUE(w.listener->IsPerformingSkill());
  // Firing the bomb switched the panel off. It is shown again so that the last Visible check tells
  // whether the radar's press switched it.
  w.panel->ShowImmediate();
  w.radarButton->Perform();  // ... so the radar spends nothing
  EXPECT_EQ(w.radarSkill->performed, 0);
  EXPECT_EQ(w.inventory->GetSkillStackSize(w.radar), 1);
  EXPECT_EQ(w.prefs->Get("RADAR_SKILL"), 1);
  EXPECT_TRUE(w.panel->Visible());
  EXPECT_EQ(recorder->calls().size(), 1u);  // the bomb's use only
}

TEST_F(SkillButtonTest, ASkillMissingFromTheDispatcherSpendsNoUse) {
  SkillButton* digButton = w.Button(w.dig);  // no high-dig skill on the dispatcher
  Hold(w.dig, 1);
  digButton->Perform();
  // The refusal has to come before any spending: the stack, the flushed count and the panel are
  // all as they were before the press.
  EXPECT_EQ(w.inventory->GetSkillStackSize(w.dig), 1);
  EXPECT_EQ(w.prefs->Durable("HIGH_DIG_SPEED"), 1);
  EXPECT_TRUE(w.panel->Visible());
  EXPECT_TRUE(Log::Contains("no use is spent"));
}

TEST_F(SkillButtonTest, AButtonLeftOutOfTheRefreshListStillStoresTheTrueCount) {
  SkillButton* loose = w.Button(w.radar);  // never refreshed by the manager
  Hold(w.radar, 1);
  w.radarButton->Perform();
  // Only one skill runs at a time, so without this the second press would be refused and the
  // stored count would stay at 3.
  w.radarSkill->End();
  Hold(w.radar, 3);  // a new item; `loose` never saw either
  loose->Perform();
  EXPECT_EQ(w.prefs->Durable("RADAR_SKILL"), 2);
}

}  // namespace
}  // namespace hd
