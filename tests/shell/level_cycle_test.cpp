// The level cycle: the first scene chosen, the loads, the counters at a
// level's end and the wrap of the cycle.
#include <gtest/gtest.h>

#include <utility>

#include "shell/PlayerPrefKeys.h"
#include "shell/ShellFixture.h"

namespace hd {
namespace {

using test::ShellWorld;
using Keys = PlayerPrefKeys;

// The tutorial, scene 1, is chosen only when it is available, not finished and the stored level is
// below 2. Otherwise the stored LevelIndex is loaded, or scene 2 when none is stored; the third
// case goes to scene 3 although its tutorial was never finished.
TEST(LevelCycleTest, BootChoosesTheTutorialOnlyOnAFirstRun) {
  struct Case {
    const char* what;
    bool tutorialAvailable;
    std::vector<std::pair<std::string_view, int>> stored;
    int expectedScene;
    int expectedLevel;
  } cases[] = {
      {"first run", true, {}, 1, 1},
      {"no tutorial", false, {}, 2, 1},
      {"level 2 or more starts the stored level", true, {{Keys::CurrentLevel, 2}, {Keys::LevelIndex, 3}}, 3, 2},
      {"tutorial finished", true, {{Keys::FinishedTutorialLevel, 1}}, 2, 1},
      {"stored level index", true, {{Keys::FinishedTutorialLevel, 1}, {Keys::LevelIndex, 4}, {Keys::CurrentLevel, 9}},
       4, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShellWorld w;
    w.levels->tutorialLevelAvailable = c.tutorialAvailable;
    // Written before the first frame, in which the level manager makes its choice.
    for (auto [key, value] : c.stored) w.prefs().Set(key, value);
    w.RunLoad();
    EXPECT_EQ(w.scenes.requested, std::vector<int>{c.expectedScene});
    EXPECT_EQ(w.scene(), c.expectedScene);
    EXPECT_EQ(w.events.back(), "LevelStart " + std::to_string(c.expectedLevel));
  }
}

TEST(LevelCycleTest, ALoadWaitsHalfASecondThenEndsWithLoadEndAndLevelStart) {
  ShellWorld w;
  w.Run(1);
  EXPECT_EQ(w.events, std::vector<std::string>{"LoadStart"});
  EXPECT_TRUE(w.loadingScreen->Visible());
  // 28 frames in all are 0.467 s, just short of the wait.
  w.Run(27);
  EXPECT_TRUE(w.scenes.requested.empty());  // still in the 0.5 s wait
  w.RunLoad();
  EXPECT_EQ(w.scenes.requested, std::vector<int>{1});
  EXPECT_EQ(w.events, (std::vector<std::string>{"LoadStart", "LoadEnd", "LevelStart 1"}));
  EXPECT_FALSE(w.loadingScreen->Visible());
  // The cycle writes nothing on the way in.
  EXPECT_FALSE(w.prefs().Has(Keys::LevelIndex));
  EXPECT_FALSE(w.prefs().Has(Keys::CurrentLevel));
}

// Scene 1 plus one gives index 2, and the level number, counted as 1 while unset, becomes 2.
TEST(LevelCycleTest, FinishingTheTutorialStoresItAndMovesToTheNextScene) {
  ShellWorld w;
  w.RunLoad();
  ASSERT_EQ(w.scene(), 1);
  w.levels->FinishLevel();
  EXPECT_EQ(w.prefs().Get(Keys::FinishedTutorialLevel), 1);
  EXPECT_EQ(w.prefs().Get(Keys::LevelIndex), 2);
  EXPECT_EQ(w.prefs().Get(Keys::CurrentLevel), 2);
  w.RunLoad();
  EXPECT_EQ(w.scene(), 2);
  EXPECT_EQ(w.events.back(), "LevelStart 2");
}

// Levels are scenes 2 to 4 of the five, so finishing scene 4 wraps to 2. The LastSaved keys hold
// the values from before the step, 4 and 7, while CurrentLevel moves on to 8.
TEST(LevelCycleTest, TheCycleWrapsAndWritesTheDemoKeysOnlyTheFirstTime) {
  ShellWorld w;
  w.prefs().Set(Keys::FinishedTutorialLevel, 1);
  w.prefs().Set(Keys::LevelIndex, 4);
  w.prefs().Set(Keys::CurrentLevel, 7);
  w.RunLoad();
  ASSERT_EQ(w.scene(), 4);

  w.levels->FinishLevel();
  EXPECT_EQ(w.prefs().Get(Keys::LevelIndex), 2);
  EXPECT_EQ(w.prefs().Get(Keys::CurrentLevel), 8);
  EXPECT_EQ(w.prefs().Get(Keys::LastSavedLevelIndex), 4);
  EXPECT_EQ(w.prefs().Get(Keys::PlayerFinishedTheDemo), 1);
  EXPECT_EQ(w.prefs().Get(Keys::LastSavedLevel), 7);

  // Round again: 2, 3, 4, and back to 2; the level number keeps counting.
  std::vector<int> visited;
  // The first pass loads the scene asked for by the finish above; the three finishes in the loop
  // take the level from 8 to 11.
  for (int i = 0; i < 4; ++i) {
    w.RunLoad();
    visited.push_back(w.scene());
    if (i < 3) w.levels->FinishLevel();
  }
  EXPECT_EQ(visited, (std::vector<int>{2, 3, 4, 2}));
  EXPECT_EQ(w.prefs().Get(Keys::CurrentLevel), 11);
  EXPECT_EQ(w.events.back(), "LevelStart 11");
  // The second wrap came at level 10, which a rewrite would have stored here.
  EXPECT_EQ(w.prefs().Get(Keys::LastSavedLevel), 7);  // not written again
}

TEST(LevelCycleTest, ALostLevelEndAdvancesAllTheSame) {
  ShellWorld w;
  w.prefs().Set(Keys::FinishedTutorialLevel, 1);
  w.RunLoad();
  w.levels->OnLevelEnd.Raise(false);
  EXPECT_EQ(w.prefs().Get(Keys::LevelIndex), 3);
  EXPECT_EQ(w.prefs().Get(Keys::CurrentLevel), 2);
  w.RunLoad();
  EXPECT_EQ(w.scene(), 3);
}

TEST(LevelCycleTest, ALevelOpenedDirectlyLoadsNothingUntilItIsFinished) {
  ShellWorld w(3);
  w.Run(60);
  EXPECT_TRUE(w.scenes.requested.empty());
  EXPECT_TRUE(w.events.empty());
  // No LevelIndex is stored, so scene 4 can only follow from the open scene 3; stepping on from
  // the default index of 2 would have led to 3.
  w.levels->FinishLevel();
  w.RunLoad();
  EXPECT_EQ(w.scene(), 4);
  EXPECT_EQ(w.events.back(), "LevelStart 2");
}

TEST(LevelCycleTest, RestartAndTheDirectLoadsPickTheirScenes) {
  ShellWorld w;
  w.RunLoad();
  ASSERT_TRUE(w.levels->IsTutorialLevel());
  // Restarting the unfinished tutorial goes to the stored level, not the tutorial.
  w.levels->RestartLevel();
  w.RunLoad();
  EXPECT_EQ(w.scene(), 2);
  w.prefs().Set(Keys::LevelIndex, 3);
  // Loads the stored index 3, not scene 2, which is open.
  w.levels->ReloadCurrentScene();
  w.RunLoad();
  EXPECT_EQ(w.scene(), 3);
  w.levels->LoadTutorialLevel();
  w.RunLoad();
  EXPECT_EQ(w.scene(), 1);
  w.levels->LoadFirstLevel();
  w.RunLoad();
  EXPECT_EQ(w.scene(), 2);
  // None of them touched the counters.
  EXPECT_EQ(w.prefs().Get(Keys::LevelIndex), 3);
  EXPECT_FALSE(w.prefs().Has(Keys::CurrentLevel));
  EXPECT_EQ(w.levels->GetCurrentLevel(), 1);
}

TEST(LevelCycleTest, TheLoadingBarFillsWithProgressUpToNineTenths) {
  ShellWorld w;
  w.scenes.hold = true;
  // A fill left from an earlier load must be reset when the next one starts.
  w.loadingBar->SetFillAmount(0.7f);
  w.Run(1);
  EXPECT_FLOAT_EQ(w.loadingBar->fillAmount, 0.0f);
  // 32 frames pass the 0.5 s wait, so the load has been requested and the fake is holding it.
  w.Run(31);
  ASSERT_EQ(w.scenes.pending.size(), 1u);
  auto& load = *w.scenes.pending[0];
  // The fill is progress / 0.9, held at 1: 0.45 gives 0.5, and 0.95 would give 1.06.
  for (auto [progress, fill] : {std::pair{0.0f, 0.0f}, {0.45f, 0.5f}, {0.9f, 1.0f}, {0.95f, 1.0f}}) {
    load.progressValue = progress;
    w.Run(1);
    EXPECT_FLOAT_EQ(w.loadingBar->fillAmount, fill) << "progress " << progress;
  }
  EXPECT_TRUE(w.loadingScreen->Visible());
  w.scenes.CompleteAll();
  w.Run(1);
  EXPECT_FALSE(w.loadingScreen->Visible());
}

// The fake marks a load outside scenes 0 to 4 as not ok and never as done, so the level manager
// must look at ok() or it would wait for ever behind the loading screen.
TEST(LevelCycleTest, AFailedLoadGivesTheInterfaceBackWithoutStartingALevel) {
  ShellWorld w(2);
  w.Run(1);
  w.prefs().Set(Keys::LevelIndex, 42);  // no such scene
  w.levels->RestartLevel();
  w.RunLoad();
  EXPECT_EQ(w.scene(), 2);
  EXPECT_EQ(w.events, (std::vector<std::string>{"LoadStart", "LoadEnd"}));
  EXPECT_FALSE(w.loadingScreen->Visible());
  EXPECT_TRUE(Log::Contains("scene 42 could not be loaded"));
}

TEST(LevelCycleTest, FrameRateFollowsTheDeviceMemory) {
  // The pairs stand on both sides of the limits: below 1024 MB gives 30, below 2048 gives 40, and
  // from there 60. No frame runs, as the rate is set while the component is being added.
  for (auto [mb, fps] : {std::pair{512, 30}, {1023, 30}, {1024, 40}, {2047, 40}, {2048, 60}, {8192, 60}}) {
    World world;
    world.SetSystemMemorySize(mb);
    world.CreateObject("lm")->AddComponent<LevelManager>();
    EXPECT_EQ(world.targetFrameRate, fps) << mb << " MB";
  }
}

// The button answers at once; no frame needs to run between the calls.
TEST(LevelCycleTest, TheNextLevelButtonShowsHidesAndReportsItself) {
  ShellWorld w(2);
  EXPECT_FALSE(w.levels->isNextButtonActive());
  w.levels->ShowNextLevelButton();
  EXPECT_TRUE(w.levels->isNextButtonActive());
  w.levels->HideNextLevelButton();
  EXPECT_FALSE(w.levels->isNextButtonActive());
  EXPECT_EQ(LevelManager::Instance.Get(), w.levels);
}

}  // namespace
}  // namespace hd
