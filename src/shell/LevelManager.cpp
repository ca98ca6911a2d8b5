/*
 * Turns the boot scene, level ends and button calls into scene loads. FinishLevel raises
 * OnLevelEnd, the handler added in Start moves the stored counters on through LoadNextLevel, and
 * NextLevel reads the new index back from the store. Every load goes through LoadLevel, which
 * shows the loading screen and starts a sequence that checks the loader once a frame. The counters
 * therefore have to be written before NextLevel runs.
 */
#include "shell/LevelManager.h"

#include <memory>

#include "core/Log.h"
#include "core/Mathf.h"
#include "core/SceneManager.h"
#include "core/UiImage.h"
#include "core/UiPanelGroup.h"
#include "core/World.h"
#include "shell/PlayerPrefKeys.h"
#include "util/TarvelUtilities.h"

namespace hd {

HD_COMPONENT(LevelManager, Behaviour) {
  type.Field("firstLevelIndex", &LevelManager::firstLevelIndex)
      .Field("lastLevelIndex", &LevelManager::lastLevelIndex)
      .Field("tutorialLevelAvailable", &LevelManager::tutorialLevelAvailable)
      .Field("tutorialLevelIndex", &LevelManager::tutorialLevelIndex)
      .Field("loadingScreenUIEG", &LevelManager::loadingScreenUIEG)
      .Field("loadingBarFillIMG", &LevelManager::loadingBarFillIMG)
      .Field("nextLevelUIE", &LevelManager::nextLevelUIE)
      .Field("OnLoadStart", &LevelManager::OnLoadStart)
      .Field("OnLoadEnd", &LevelManager::OnLoadEnd)
      .Field("OnLevelStart", &LevelManager::OnLevelStart)
      .Field("OnLevelEnd", &LevelManager::OnLevelEnd)
      .Method("FinishLevel", &LevelManager::FinishLevel)
      .Method("LoadNextLevel", &LevelManager::LoadNextLevel)
      .Method("RestartLevel", &LevelManager::RestartLevel)
      .Method("ReloadCurrentScene", &LevelManager::ReloadCurrentScene)
      .Method("LoadFirstLevel", &LevelManager::LoadFirstLevel)
      .Method("LoadTutorialLevel", &LevelManager::LoadTutorialLevel)
      .Method("ShowNextLevelButton", &LevelManager::ShowNextLevelButton)
      .Method("HideNextLevelButton", &LevelManager::HideNextLevelButton);
}

// The bounds are exclusive: 1023 MB gives 30, 1024 gives 40 and 2048 gives 60.
int LevelManager::FrameRateForMemory(int megabytes) {
  if (megabytes < 1024) return 30;
  if (megabytes < 2048) return 40;
  return 60;
}

// A progress of 0.45 gives a half-full bar. The clamp matters past 0.9, where a progress of 1
// would otherwise give about 1.11.
float LevelManager::LoadingBarFill(float progress) { return Mathf::Clamp01(progress / 0.9f); }

void LevelManager::Awake() {
  Instance = this;
  world().targetFrameRate = FrameRateForMemory(world().systemMemorySize());
}

void LevelManager::Start() {
  // Added before the boot-scene check, so a level scene opened directly still moves on when its
  // level ends.
  OnLevelEnd.Add(this, &LevelManager::OnLevelEnded);
  // A level scene opened directly keeps running; only the boot scene chooses.
  if (ActiveBuildIndex() != 0) return;
  const PrefsStore& prefs = world().prefs();
  // The tutorial is chosen only while it is neither marked finished nor already passed: a stored
  // current level of 2 skips it even without the mark.
  const bool firstRun = tutorialLevelAvailable && prefs.Get(PlayerPrefKeys::FinishedTutorialLevel, 0) == 0 &&
                        prefs.Get(PlayerPrefKeys::CurrentLevel, 1) <= 1;
  LoadLevel(firstRun ? tutorialLevelIndex : StoredLevelIndex());
}

// Pairs with the Add in Start, so the event keeps no handler of a destroyed manager.
void LevelManager::OnDestroy() { OnLevelEnd.Remove(this, &LevelManager::OnLevelEnded); }

int LevelManager::ActiveBuildIndex() const { return world().activeScene().buildIndex; }

// With nothing stored yet, the cycle begins at the first level.
int LevelManager::StoredLevelIndex() const { return world().prefs().Get(PlayerPrefKeys::LevelIndex, firstLevelIndex); }

int LevelManager::GetCurrentLevel() const { return world().prefs().Get(PlayerPrefKeys::CurrentLevel, 1); }

bool LevelManager::IsTutorialLevel() const { return ActiveBuildIndex() == tutorialLevelIndex; }

void LevelManager::FinishLevel() {
  // Every listener's writes reach the save in one flush: a crash between the
  // next level's counters and the finished level's deletions would start
  // the next level on the old one's tiles and battery.
  PrefsStore::Batch levelEnd(world().prefs());
  OnLevelEnd.Raise(true);
}

// Moves on whatever the won flag says. In the tutorial scene the finished mark is stored first, so
// a later boot goes to the stored level instead.
void LevelManager::OnLevelEnded(bool /*won*/) {
  if (IsTutorialLevel()) {
    world().prefs().Set(PlayerPrefKeys::FinishedTutorialLevel, 1);
    world().prefs().Flush();
  }
  LoadNextLevel();
}

// Counts from the scene that is open, not from the stored index. With the default build list,
// finishing index 2 stores 3 and finishing index 4 stores 2 again, while the current level goes up
// by one in both cases.
void LevelManager::LoadNextLevel() {
  PrefsStore& prefs = world().prefs();
  const int b = ActiveBuildIndex();
  const int n = GetCurrentLevel();
  if (b == lastLevelIndex) {
    ResetCycle();
    // Written once, the first time the last level is finished.
    if (prefs.Get(PlayerPrefKeys::PlayerFinishedTheDemo, 0) <= 0) {
      prefs.Set(PlayerPrefKeys::LastSavedLevelIndex, lastLevelIndex);
      prefs.Set(PlayerPrefKeys::PlayerFinishedTheDemo, 1);
      // The number of the level just finished, since n was read before the increment below.
      prefs.Set(PlayerPrefKeys::LastSavedLevel, n);
    }
  } else {
    prefs.Set(PlayerPrefKeys::LevelIndex, b + 1);
  }
  prefs.Set(PlayerPrefKeys::CurrentLevel, n + 1);
  // Both counters must be in the store by now, because NextLevel takes the scene to load from
  // there.
  prefs.Flush();
  NextLevel();
}

void LevelManager::ResetCycle() { world().prefs().Set(PlayerPrefKeys::LevelIndex, firstLevelIndex); }

void LevelManager::NextLevel() { LoadLevel(StoredLevelIndex()); }

void LevelManager::RestartLevel() { LoadLevel(StoredLevelIndex()); }

void LevelManager::ReloadCurrentScene() { RestartLevel(); }

void LevelManager::LoadFirstLevel() { LoadLevel(firstLevelIndex); }

void LevelManager::LoadTutorialLevel() { LoadLevel(tutorialLevelIndex); }

void LevelManager::LoadLevel(int sceneIndex) {
  if (UiPanelGroup* screen = loadingScreenUIEG.Get()) screen->Show();
  // Every call starts a load of its own; the level cycle never asks twice at once.
  StartSequence(LoadAsynchronously(sceneIndex));
}

// Follows one load until it fails or completes. A missing scene manager leaves the load null and
// ends the same way as a failed one. Both exits raise OnLoadEnd and hide the loading screen, but
// only a completed load raises OnLevelStart, with the level number as it stands in the store at
// that moment.
TimedSequence LevelManager::LoadAsynchronously(int sceneIndex) {
  OnLoadStart.Raise();
  SetLoadingBar(0);
  // The scene is not requested until this wait is over, so the old scene runs on for at least half
  // a second behind the loading screen.
  co_await TarvelUtilities::GetWaitForSeconds(0.5f);

  SceneManager* scenes = world().sceneManager();
  std::shared_ptr<AsyncLoad> load = scenes ? scenes->LoadSceneAsync(sceneIndex) : nullptr;
  for (;;) {
    // Tested on every pass, not just once after the request, because a load can also fail while it
    // is under way.
    if (!load || !load->ok()) {
      // The loader has said why; the current scene keeps running, so give
      // the player the interface back rather than a loading screen for good.
      Log::Warning("LevelManager: scene " + std::to_string(sceneIndex) + " could not be loaded");
      OnLoadEnd.Raise();
      if (UiPanelGroup* screen = loadingScreenUIEG.Get()) screen->Hide();
      co_return;
    }
    if (load->isDone()) {
      OnLoadEnd.Raise();
      if (UiPanelGroup* screen = loadingScreenUIEG.Get()) screen->Hide();
      OnLevelStart.Raise(GetCurrentLevel());
      co_return;
    }
    SetLoadingBar(LoadingBarFill(load->progress()));
    // Hands the frame back between checks; without it the loop would spin inside a single frame
    // and the bar would never be seen to move.
    co_await NextFrame();
  }
}

void LevelManager::SetLoadingBar(float fill) {
  if (UiImage* bar = loadingBarFillIMG.Get()) bar->SetFillAmount(fill);
}

void LevelManager::ShowNextLevelButton() {
  if (UiPanel* button = nextLevelUIE.Get()) button->Show();
}

void LevelManager::HideNextLevelButton() {
  if (UiPanel* button = nextLevelUIE.Get()) button->Hide();
}

// A button reference that leads nowhere counts as not active.
bool LevelManager::isNextButtonActive() const {
  const UiPanel* button = nextLevelUIE.Get();
  return button && button->Visible();
}

}  // namespace hd
