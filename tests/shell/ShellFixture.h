// A headless world with the fake scene manager and a persistent group
// holding a level manager with its loading screen, loading bar and
// next-level button, as the "GlobalManager" resource has them. What the
// group holds before the level manager (listeners that must subscribe
// first, as in the resource) is made between the two steps: construct with
// makeLevels false, add it, then call MakeLevelManager().
#pragma once
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/UiImage.h"
#include "core/UiPanelGroup.h"
#include "core/World.h"
#include "shell/FakeScenes.h"
#include "shell/LevelManager.h"

namespace hd::test {

struct ShellWorld {
  World world;
  FakeScenes scenes{world};
  SceneObject* group = nullptr;
  LevelManager* levels = nullptr;
  UiPanelGroup* loadingScreen = nullptr;
  UiImage* loadingBar = nullptr;
  UiPanel* nextButton = nullptr;
  std::vector<std::string> events;  // "LoadStart", "LoadEnd", "LevelStart 3", "LevelEnd 1"

  // Opens `scene` as the first scene and makes the group (its Start runs on the first Tick).
  explicit ShellWorld(int scene = 0, bool makeLevels = true) {
    Log::SetEcho(false);
    Log::Clear();
    scenes.Place(scene);
    group = world.CreateObject("GlobalManager");
    world.MarkPersistent(group);
    SceneObject* screen = world.CreateObject("Loading", group);
    loadingScreen = screen->AddComponent<UiPanelGroup>();
    loadingBar = world.CreateObject("Bar", screen)->AddComponent<UiImage>();
    nextButton = world.CreateObject("Next", group)->AddComponent<UiPanel>();
    nextButton->HideImmediate();
    loadingScreen->HideImmediate();
    if (makeLevels) MakeLevelManager();
  }

  void MakeLevelManager() {
    levels = world.CreateObject("LevelManager", group)->AddComponent<LevelManager>();
    levels->loadingScreenUIEG = loadingScreen;
    levels->loadingBarFillIMG = loadingBar;
    levels->nextLevelUIE = nextButton;
    levels->OnLoadStart.Add([this] { events.push_back("LoadStart"); });
    levels->OnLoadEnd.Add([this] { events.push_back("LoadEnd"); });
    levels->OnLevelStart.Add([this](int level) { events.push_back("LevelStart " + std::to_string(level)); });
  }

  PrefsStore& prefs() { return world.prefs(); }
  int scene() { return world.activeScene().buildIndex; }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(1 / 60.f);
  }
  // Long enough for the 0.5 s wait, the load and the frame that sees it done.
  void RunLoad() { Run(40); }
};

}  // namespace hd::test
