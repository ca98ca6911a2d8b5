// The shipped content end to end: start-up spawns the persistent group from
// its resource, the boot scene opens the tutorial, the scripted press of the
// next-level button finishes it, and the cycle runs on through the levels.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/Input.h"
#include "core/Log.h"
#include "core/RectTransform.h"
#include "core/Startup.h"
#include "core/UiPanelGroup.h"
#include "core/World.h"
#include "platform/analytics/InstallAnalytics.h"
#include "platform/audio/InstallAudio.h"
#include "platform/input/InstallInput.h"
#include "platform/scene/SceneManagerImpl.h"
#include "platform/ui/UiSystem.h"
#include "shell/GlobalManager.h"
#include "shell/LevelManager.h"
#include "shell/PlayerPrefKeys.h"
#include "shell/FakeScenes.h"
#include "shell/SFXManager.h"

namespace hd {
namespace {

using Keys = PlayerPrefKeys;

struct ScriptLine {
  long frame;
  std::string kind;
  Vec2 at;
};

// The down / up lines of a headless input script.
std::vector<ScriptLine> ReadScript(const std::string& path) {
  std::ifstream in(path);
  std::vector<ScriptLine> out;
  std::string line;
  while (std::getline(in, line)) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream s(line);
    ScriptLine l{};
    if (!(s >> l.frame >> l.kind)) continue;
    if (l.kind == "down") s >> l.at.x >> l.at.y;
    out.push_back(l);
  }
  return out;
}

// Scene loads finish at the end of the frame they are asked in, through the
// real loader's synchronous path: the background read would make the frame a
// load ends on depend on the machine's speed.
class FrameExactLoads final : public SceneManager, public WorldSystem {
 public:
  FrameExactLoads(SceneManagerImpl& real, World& world) : real_(real), world_(world) {
    world.SetSceneManager(this);
    world.AddSystem(this);  // after the real loader: its EndFrame has run when ours does
  }
  ~FrameExactLoads() override {
    world_.RemoveSystem(this);
    world_.SetSceneManager(&real_);
  }
  int SceneCount() const override { return real_.SceneCount(); }
  int ActiveSceneBuildIndex() const override { return real_.ActiveSceneBuildIndex(); }
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex) override {
    auto load = std::make_shared<test::FakeLoad>();
    load->buildIndex = buildIndex;
    pending_.push_back(load);
    return load;
  }
  bool LoadScene(int buildIndex) override { return real_.LoadScene(buildIndex); }
  const SceneObject* LoadResource(std::string_view name) override { return real_.LoadResource(name); }
  SceneObject* Instantiate(std::string_view name, SceneObject* parent) override {
    return real_.Instantiate(name, parent);
  }
  void EndFrame(World&) override {
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& load : due) {
      load->good = real_.LoadScene(load->buildIndex);
      load->progressValue = 1;
      load->done = true;
    }
  }

 private:
  SceneManagerImpl& real_;
  World& world_;
  std::vector<std::shared_ptr<test::FakeLoad>> pending_;
};

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    world.SetScreenSize({1280, 720});
    InstallAudio(world, false);
    InstallUi(world);
    input = InstallInput(world);
    recorder = &InstallAnalyticsRecorder(world);
    scenes = std::make_unique<SceneManagerImpl>(HD_CONTENT_DIR, world);
    loads = std::make_unique<FrameExactLoads>(*scenes, world);
    Startup::RunAll(world);
    ASSERT_TRUE(scenes->LoadScene(0));
  }
  void TearDown() override {
    loads.reset();
    scenes.reset();
  }

  void Run(long frames, const std::vector<ScriptLine>& script = {}) {
    for (long f = 0; f < frames; ++f, ++frame) {
      for (const ScriptLine& l : script) {
        if (l.frame != frame) continue;
        if (l.kind == "down") input->FeedPointerDown(l.at);
        if (l.kind == "up") input->FeedPointerUp();
      }
      world.Tick(1 / 60.f);
    }
  }
  int scene() { return world.activeScene().buildIndex; }

  World world;
  Input* input = nullptr;
  AnalyticsRecorder* recorder = nullptr;
  std::unique_ptr<SceneManagerImpl> scenes;
  std::unique_ptr<FrameExactLoads> loads;
  long frame = 0;
};

TEST_F(ContentTest, AFirstRunEndsInTheTutorialWithTheFirstRunKeys) {
  ASSERT_TRUE(GlobalManager::Instance);
  Run(300);
  EXPECT_EQ(scene(), 1);
  // The sound and vibration flags, and the machine's values its data writes
  // when the tutorial's machine is made.
  EXPECT_EQ(world.prefs().All(), (std::vector<std::pair<std::string, int32_t>>{{"DIGGING_POWER", 100},
                                                                               {"MACHINE_FUEL_BAR", 100},
                                                                               {"MACHINE_FUEL_CAPACITY", 100},
                                                                               {"SFX_STATE", 1},
                                                                               {"VIBRATION_STATE", 1}}));
  EXPECT_TRUE(Log::Lines(LogLevel::Error).empty()) << Log::Lines(LogLevel::Error).front();
  EXPECT_TRUE(Log::Lines(LogLevel::Warning).empty()) << Log::Lines(LogLevel::Warning).front();
  // The music plays, the loading screen is gone, and the next-level button
  // waits for the museum to hold the tutorial's bone.
  LevelManager* levels = LevelManager::Instance.Get();
  ASSERT_TRUE(levels);
  EXPECT_FALSE(levels->loadingScreenUIEG->Visible());
  EXPECT_FALSE(levels->isNextButtonActive());
  EXPECT_TRUE(SFXManager::Instance);
  EXPECT_EQ(SFXManager::Instance->Sources.size(), 6u);
}

TEST_F(ContentTest, TheScriptedPressFinishesTheTutorialAndReportsIt) {
  const auto script = ReadScript(std::string(HD_CONTENT_DIR) + "/input/finish_tutorial.txt");
  ASSERT_EQ(script.size(), 2u);
  // The tutorial's museum holds its one bone: the button shows as it opens.
  world.prefs().Set(Keys::StatueProgression, 1);
  Run(script[0].frame);
  ASSERT_TRUE(LevelManager::Instance->isNextButtonActive());
  ASSERT_EQ(scene(), 1);
  const ScreenRect button = LevelManager::Instance->nextLevelUIE->object()->GetComponent<RectTransform>()->GetScreenRect();
  EXPECT_TRUE(RectContains(button, script[0].at)) << button.x << "," << button.y << " " << button.width << "x"
                                                  << button.height;
  recorder->Clear();
  Run(300 - frame, script);
  EXPECT_EQ(world.prefs().Get(Keys::FinishedTutorialLevel), 1);
  EXPECT_EQ(world.prefs().Get(Keys::LevelIndex), 2);
  EXPECT_EQ(world.prefs().Get(Keys::CurrentLevel), 2);
  EXPECT_EQ(scene(), 2);
  // The next level's load is as clean as the first (it brings the same materials again).
  EXPECT_TRUE(Log::Lines(LogLevel::Warning).empty()) << Log::Lines(LogLevel::Warning).front();
  // The completion reports the level just finished, then the next level starts.
  std::vector<std::string> expected = {
      FormatCall(AnalyticsCall::Attribution("af_level_achieved", {{"af_level", "1"}})),
      FormatCall(AnalyticsCall::Progression(ProgressionStatus::Complete, "1")),
      FormatCall(AnalyticsCall::EventLog(EventLogService::kLevelCompleted, {{"LEVEL_NUMBER", 1}})),
      FormatCall(AnalyticsCall::Progression(ProgressionStatus::Start, "2")),
  };
  EXPECT_EQ(recorder->Lines(), expected);
}

TEST_F(ContentTest, TheCycleRunsThroughEveryLevelAndWraps) {
  std::vector<int> visited;
  for (int i = 0; i < 6; ++i) {
    Run(90);
    visited.push_back(scene());
    LevelManager::Instance->FinishLevel();
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 2, 3}));
  EXPECT_EQ(world.prefs().Get(Keys::CurrentLevel), 7);
  EXPECT_EQ(world.prefs().Get(Keys::PlayerFinishedTheDemo), 1);
  EXPECT_EQ(world.prefs().Get(Keys::LastSavedLevel), 4);
  EXPECT_EQ(world.prefs().Get(Keys::LastSavedLevelIndex), 4);
  EXPECT_TRUE(Log::Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace hd
