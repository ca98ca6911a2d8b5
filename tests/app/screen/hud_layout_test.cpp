// The screen a level shows: the persistent group's header and settings
// button never cover the HUD's counters and gauge, at the common phone and
// desktop sizes, and the HUD keeps its stored look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "core/RectTransform.h"
#include "core/Startup.h"
#include "core/UiCanvas.h"
#include "core/UiGraphic.h"
#include "core/UiPanel.h"
#include "core/World.h"
#include "platform/analytics/InstallAnalytics.h"
#include "platform/audio/InstallAudio.h"
#include "platform/input/InstallInput.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/scene/SceneManagerImpl.h"
#include "platform/ui/UiSystem.h"
#include "shell/GameSettingsManager.h"

namespace hd {
namespace {

const std::string kFixture = std::string(HD_TESTS_DIR) + "/scenes/hud_screen.json";
const std::string kGolden = std::string(HD_TESTS_DIR) + "/app/screen/golden_hud.png";

// The persistent group from its resource, then a scene of the HUD and the
// skills' UI, with the header and settings button shown as after a load.
class HudScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    world.SetScreenSize({1280, 720});
    InstallAudio(world, false);
    InstallUi(world);
    InstallInput(world);
    InstallAnalyticsRecorder(world);
    scenes = std::make_unique<SceneManagerImpl>(HD_CONTENT_DIR, world);
    Startup::RunAll(world);
    ASSERT_TRUE(scenes->LoadSceneFile(kFixture)) << (Log::Lines(LogLevel::Error).empty() ? "" : Log::Lines(LogLevel::Error).back());
    world.Tick(1.0f / 60);
    GameSettingsManager* settings = GameSettingsManager::Instance.Get();
    ASSERT_TRUE(settings);
    settings->headerUIE->ShowImmediate();
    settings->settingsBtnUIE->ShowImmediate();
    world.Tick(1.0f / 60);
  }
  void TearDown() override {
    scenes.reset();
    Log::SetEcho(true);
  }

  // Every drawn UI rectangle under the named canvas object.
  std::vector<std::pair<std::string, ScreenRect>> Drawn(const std::string& canvasName) {
    std::vector<std::pair<std::string, ScreenRect>> out;
    for (UiGraphic* g : world.FindAll<UiGraphic>()) {
      if (!g->object()->activeInHierarchy()) continue;
      const SceneObject* root = g->object();
      while (root->parent() && !root->GetComponent<UiCanvas>()) root = root->parent();
      if (root->name != canvasName) continue;
      out.emplace_back(g->object()->name, g->GetScreenRect());
    }
    return out;
  }

  World world;
  std::unique_ptr<SceneManagerImpl> scenes;
};

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(HudScreen, HeaderNeverCoversTheHudAtPhoneAndDesktopSizes) {
  const Vec2 sizes[] = {{1280, 720}, {1920, 1080}, {1080, 2340}};
  for (const Vec2 size : sizes) {
    SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
    world.SetScreenSize(size);
    world.Tick(1.0f / 60);
    GameSettingsManager* settings = GameSettingsManager::Instance.Get();
    const ScreenRect header = settings->headerUIE->object()->GetComponent<RectTransform>()->GetScreenRect();
    const ScreenRect button = settings->settingsBtnUIE->object()->GetComponent<RectTransform>()->GetScreenRect();
    ASSERT_GT(header.width, 0);
    std::vector<std::pair<std::string, ScreenRect>> hud = Drawn("HUD"), skills = Drawn("SkillsUI");
    ASSERT_GE(hud.size(), 8u);  // three counters with icon and number, the gauge's parts
    hud.insert(hud.end(), skills.begin(), skills.end());
    for (const auto& [name, r] : hud) {
      EXPECT_FALSE(Overlap(r, header)) << name << " lies under the header";
      EXPECT_FALSE(Overlap(r, button)) << name << " lies under the settings button";
      // On the screen, whole.
      EXPECT_GE(r.x, 0) << name;
      EXPECT_GE(r.y, 0) << name;
      EXPECT_LE(r.x + r.width, size.x) << name;
      EXPECT_LE(r.y + r.height, size.y) << name;
    }
    EXPECT_GE(button.x, header.x);
    EXPECT_LE(button.x + button.width, header.x + header.width) << "the settings button sits in the header";
  }
  EXPECT_TRUE(Log::Lines(LogLevel::Warning).empty()) << Log::Lines(LogLevel::Warning).front();
}

TEST_F(HudScreen, TheHudKeepsItsStoredLook) {
  std::string error;
  auto frontEnd = test::OffscreenFrontEnd(world, 960, 540, error);
  HD_REQUIRE_GL(frontEnd, error);
  for (int frame = 0; frame < 3; ++frame) {
    frontEnd->PumpEvents();
    world.Tick(1.0f / 60);
    frontEnd->Render();
  }
  test::ExpectMatchesGolden(frontEnd->ReadFrame(), kGolden, "hud_golden");
  EXPECT_TRUE(Log::Lines(LogLevel::Warning).empty()) << Log::Lines(LogLevel::Warning).front();
}

}  // namespace
}  // namespace hd
