// The analytics texts: level progression, the three completion events and
// the design event ids, with the level numbers they carry.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "platform/analytics/InstallAnalytics.h"
#include "shell/AnalyticsManager.h"
#include "shell/PlayerPrefKeys.h"
#include "shell/ShellFixture.h"

namespace hd {
namespace {

using test::ShellWorld;

// Joins an analytics manager to a recorder, so a test can raise a level event or call the manager
// and read back what was sent. The manager initialises in the first frame, so each test runs one,
// and clears the recorder where that first call would be in the way.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder = &InstallAnalyticsRecorder(w.world);
    // Before the level manager, as in the resource, so it subscribes first.
    analytics = w.world.CreateObject("Analytics", w.group)->AddComponent<AnalyticsManager>();
    w.MakeLevelManager();
  }
  std::vector<std::string> Lines() const { return recorder->Lines(); }

  // Scene 2 is a level, so the level manager starts no load of its own and raises no events the
  // test did not ask for; false leaves making it to SetUp.
  ShellWorld w{2, false};
  AnalyticsManager* analytics = nullptr;
  AnalyticsRecorder* recorder = nullptr;
};

TEST_F(AnalyticsTest, InitialisesOnceAndSendsTheLevelStart) {
  w.Run(1);
  ASSERT_EQ(recorder->calls().size(), 1u);
  EXPECT_EQ(recorder->calls()[0].event, AnalyticsCall::Initialize().event);
  recorder->Clear();
  w.levels->OnLevelStart.Raise(3);
  EXPECT_EQ(analytics->curLoadedLevel, 3);
  EXPECT_EQ(Lines(), std::vector<std::string>{FormatCall(AnalyticsCall::Progression(ProgressionStatus::Start, "3"))});
}

// The level comes from the store, not from curLoadedLevel, as no level start was raised here. It
// travels as the text 7 in the first two events and as a number in the third. A lost level sends
// nothing.
TEST_F(AnalyticsTest, ALevelEndSendsTheThreeCompletionEventsWithTheStoredLevel) {
  w.Run(1);
  recorder->Clear();
  w.prefs().Set(PlayerPrefKeys::CurrentLevel, 7);
  analytics->OnLevelEnd(true);
  const auto& calls = recorder->calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(FormatCall(calls[0]), FormatCall(AnalyticsCall::Attribution("af_level_achieved", {{"af_level", "7"}})));
  EXPECT_EQ(FormatCall(calls[1]), FormatCall(AnalyticsCall::Progression(ProgressionStatus::Complete, "7")));
  EXPECT_EQ(FormatCall(calls[2]),
            FormatCall(AnalyticsCall::EventLog(EventLogService::kLevelCompleted, {{"LEVEL_NUMBER", 7}})));
  recorder->Clear();
  analytics->OnLevelEnd(false);
  EXPECT_TRUE(recorder->calls().empty());
}

// The analytics manager hears the level end before the level manager raises CurrentLevel from 4 to
// 5, so it reports 4. Subscribed the other way round, it would read 5.
TEST_F(AnalyticsTest, FinishingALevelReportsTheLevelJustFinished) {
  w.prefs().Set(PlayerPrefKeys::FinishedTutorialLevel, 1);
  w.prefs().Set(PlayerPrefKeys::CurrentLevel, 4);
  w.Run(1);
  w.levels->FinishLevel();
  EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::CurrentLevel), 5);
  bool sawComplete = false;
  for (const AnalyticsCall& c : recorder->calls())
    if (c.service == "event_log") {
      EXPECT_EQ(c.Param("LEVEL_NUMBER"), "4");
      sawComplete = true;
    }
  // Without this the loop would pass even if no event_log call had been sent.
  EXPECT_TRUE(sawComplete);
}

TEST_F(AnalyticsTest, DesignEventIdsCarryTheLoadedLevelAndAreAlwaysLogged) {
  w.Run(1);
  analytics->PowerUpgradedEvent(1);  // before any level start: level 0
  w.levels->OnLevelStart.Raise(3);
  recorder->Clear();
  Log::Clear();
  analytics->PowerUpgradedEvent(2);
  analytics->EnergyUpgradedEvent(4);
  analytics->PurchasedPowerupEvent("Bomb");
  analytics->UsedPowerupEvent("Radar");
  // Level3 comes from the last level start, not from the stored level, which is unset here.
  const char* ids[] = {"Upgrade:Level3:Power:2", "Upgrade:Level3:Energy:4", "Purchased:Level3:Powerup:Bomb",
                       "Used:Level3:Powerup:Radar"};
  ASSERT_EQ(recorder->calls().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(FormatCall(recorder->calls()[i]), FormatCall(AnalyticsCall::Design(ids[i])));
    EXPECT_TRUE(Log::Contains(std::string("<color=yellow> [Analysis Event]: ") + ids[i] + " </color>")) << ids[i];
  }
  EXPECT_FALSE(analytics->debugEnabled);
}

TEST_F(AnalyticsTest, LevelEventsAreLoggedOnlyWithDebugOn) {
  w.Run(1);
  w.levels->OnLevelStart.Raise(2);
  analytics->OnLevelEnd(true);
  EXPECT_EQ(Log::Count(LogLevel::Info), 0u);

  analytics->debugEnabled = true;
  // The start line takes its number from the event and the completion line from the store, so both
  // are set to 12.
  w.prefs().Set(PlayerPrefKeys::CurrentLevel, 12);
  w.levels->OnLevelStart.Raise(12);
  analytics->OnLevelEnd(true);
  const std::vector<std::string> lines = Log::Lines(LogLevel::Info);
  EXPECT_EQ(lines, (std::vector<std::string>{"<color=yellow> [Analysis Event] LevelStart: 12 </color>",
                                             "<color=yellow> [Analysis Event] LevelComplete: af_level 12 </color>"}));
}

TEST_F(AnalyticsTest, WithDebugOnTheGameStartIsLogged) {
  // Set before the first frame, because the game start is logged during it.
  analytics->debugEnabled = true;
  w.Run(1);
  EXPECT_TRUE(Log::Contains("<color=yellow> [Analysis Event] GameStart </color>"));
}

// No recorder is installed in this world, so each call must cope with missing services.
TEST(AnalyticsWithoutServicesTest, NothingIsSentAndNothingBreaks) {
  ShellWorld w{2};
  AnalyticsManager* a = w.world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
  w.Run(1);
  a->OnLevelStart(1);
  a->OnLevelEnd(true);
  a->UsedPowerupEvent("Bomb");
  EXPECT_EQ(AnalyticsManager::Instance.Get(), a);
}

}  // namespace
}  // namespace hd
