// The header and settings button around loads, the vibration toggle and the time scale.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/GameSettingsManager.h"
#include "shell/GameTimeManager.h"
#include "shell/PlayerPrefKeys.h"
#include "shell/ShellFixture.h"

namespace hd {
namespace {

using test::ShellWorld;
using Keys = PlayerPrefKeys;

// Checks how the settings UI behaves around scene loads, how the vibration choice is stored, and
// how the time scale drives the physics step. SettingsWorld builds the panels and the image, wakes
// the settings manager with its fields filled, and makes the level manager last. Tests then start
// loads by running frames or calling FinishLevel and compare visibility before and after RunLoad.
// The time tests need none of this and use a bare World.
struct SettingsWorld : ShellWorld {
  // Before the level manager, as in the resource: subscribed before the first load begins.
  explicit SettingsWorld(int scene = 0) : ShellWorld(scene, false) {
    header = world.CreateObject("Header", group)->AddComponent<UiPanel>();
    settingsButton = world.CreateObject("SettingsButton", group)->AddComponent<UiPanel>();
    vibrationImage = world.CreateObject("Vibration", group)->AddComponent<UiImage>();
    // Scene data is in place before the settings manager wakes.
    SceneObject* owner = world.CreateObject("Settings", group);
    owner->SetActive(false);
    settings = owner->AddComponent<GameSettingsManager>();
    settings->headerUIE = header;
    settings->settingsBtnUIE = settingsButton;
    settings->vibrationOnSprite = "vibration_on";
    settings->vibrationOffSprite = "vibration_off";
    settings->vibrationBtnIMG = vibrationImage;
    owner->SetActive(true);
    MakeLevelManager();
  }
  UiPanel* header = nullptr;
  UiPanel* settingsButton = nullptr;
  UiImage* vibrationImage = nullptr;
  GameSettingsManager* settings = nullptr;
};

TEST(GameSettingsTest, AFirstRunHasVibrationOnAndStoresItAtOnce) {
  SettingsWorld w;
  EXPECT_TRUE(w.settings->vibrationState);
  // The default of -1 tells an absent key from a stored 0 or 1.
  EXPECT_EQ(w.prefs().Get(Keys::VibrationState, -1), 1);
  // The image carries the sprite of the opposite state: vibration_off while vibration is on,
  // vibration_on while it is off.
  EXPECT_EQ(w.vibrationImage->sprite, "vibration_off");
  EXPECT_FALSE(w.settingsButton->Visible());  // hidden when made
  w.settings->ToggleVibration();
  EXPECT_EQ(w.prefs().Get(Keys::VibrationState), 0);
  EXPECT_EQ(w.vibrationImage->sprite, "vibration_on");
  w.settings->ToggleVibration();
  EXPECT_TRUE(w.settings->vibrationState);
  EXPECT_EQ(w.prefs().Get(Keys::VibrationState), 1);
  EXPECT_EQ(w.vibrationImage->sprite, "vibration_off");
}

TEST(GameSettingsTest, AStoredChoiceIsRead) {
  World world;
  // Stored before the component is added, because the choice is read on creation; no frame runs
  // before the check.
  world.prefs().Set(Keys::VibrationState, 0);
  GameSettingsManager* s = world.CreateObject("Settings")->AddComponent<GameSettingsManager>();
  EXPECT_FALSE(s->vibrationState);
}

TEST(GameSettingsTest, TheHeaderAndButtonHideForTheLoadAndTheButtonNeverShowsAtBoot) {
  SettingsWorld w;
  // Shown by hand first, so that the check after the frame proves the load hid it.
  w.header->ShowImmediate();
  w.Run(1);  // the load from the boot scene begins
  EXPECT_FALSE(w.header->Visible());
  EXPECT_FALSE(w.settingsButton->Visible());
  w.settings->SetSettingsBTN(true);  // boot scene: nothing
  EXPECT_FALSE(w.settingsButton->Visible());
  w.RunLoad();
  ASSERT_EQ(w.scene(), 1);
  EXPECT_TRUE(w.header->Visible());
  EXPECT_TRUE(w.settingsButton->Visible());

  // Hiding is immediate: no frame runs between ending the level and the two checks.
  w.levels->FinishLevel();
  EXPECT_FALSE(w.header->Visible());
  EXPECT_FALSE(w.settingsButton->Visible());
  w.RunLoad();
  EXPECT_TRUE(w.header->Visible());
  EXPECT_TRUE(w.settingsButton->Visible());

  w.settings->SetHeader(false, false);
  EXPECT_FALSE(w.header->Visible());
  w.settings->SetHeader(true, true);
  EXPECT_TRUE(w.header->Visible());
}

TEST(GameTimeTest, ThePhysicsStepFollowsTheTimeScale) {
  World world;
  // Must come before the component is added, which captures the current step as its default.
  world.SetFixedDeltaTime(0.02f);
  GameTimeManager* t = world.CreateObject("Time")->AddComponent<GameTimeManager>();
  EXPECT_FLOAT_EQ(t->defaultFixedDeltaTime, 0.02f);
  t->ChangeTimeScale(0.5f);
  EXPECT_FLOAT_EQ(world.timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(world.fixedDeltaTime(), 0.01f);
  // Expecting 0.02 shows that the step comes from the captured default: scaling the current step
  // would give 0.01 * 1 = 0.01.
  t->ChangeTimeScale(1);
  EXPECT_FLOAT_EQ(world.fixedDeltaTime(), 0.02f);
  t->ChangeTimeScale(3);
  EXPECT_FLOAT_EQ(world.fixedDeltaTime(), 0.06f);
}

TEST(GameTimeTest, AScaleOfZeroOrLessPausesAndKeepsAStepThatCanAdvance) {
  World world;
  world.SetFixedDeltaTime(0.02f);
  GameTimeManager* t = world.CreateObject("Time")->AddComponent<GameTimeManager>();
  t->ChangeTimeScale(0.5f);
  // NaN is listed because it fails every ordered comparison, so a plain test for zero or less
  // would let it through.
  for (float bad : {0.0f, -2.0f, std::nanf("")}) {
    t->ChangeTimeScale(bad);
    EXPECT_EQ(world.timeScale(), 0.0f);
    // Still 0.02 * 0.5 from the call before the loop; multiplying by a scale of 0 would leave a
    // step of 0.
    EXPECT_FLOAT_EQ(world.fixedDeltaTime(), 0.01f);  // as it was
    const double before = world.time();
    world.Tick(1 / 60.f);
    EXPECT_EQ(world.time(), before);
  }
  // Infinity is greater than zero, so it needs a check of its own; otherwise the step would become
  // infinite too.
  t->ChangeTimeScale(INFINITY);
  EXPECT_EQ(world.timeScale(), 0.0f);  // refused
  t->ChangeTimeScale(1);
  EXPECT_FLOAT_EQ(world.fixedDeltaTime(), 0.02f);
  EXPECT_EQ(GameTimeManager::Instance.Get(), t);
}

}  // namespace
}  // namespace hd
