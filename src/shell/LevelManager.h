#pragma once
#include "core/Component.h"
#include "core/GameEvent.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"

namespace hd {

class UiImage;
class UiPanel;
class UiPanelGroup;

// Chooses the scene to open, loads scenes behind the loading screen, raises
// the four level events and turns the end of a level into the loading of the
// next one. Lives in the persistent group: a load begun in one scene ends in
// the next, so its owner must outlive every scene load.
//
// Two counters stay apart: the level index (the build index to load next)
// and the current level (a running number from 1 that keeps growing when the
// cycle of scenes wraps; it is what analytics and OnLevelStart carry).
class LevelManager : public Behaviour {
 public:
  using OnLevelStartEvent = GameEvent<int>;
  using OnLevelEndEvent = GameEvent<bool>;

  static inline Ref<LevelManager> Instance;

  // Scene data; the defaults are the game's own build list.
  int firstLevelIndex = 2;
  int lastLevelIndex = 4;
  bool tutorialLevelAvailable = true;
  int tutorialLevelIndex = 1;
  Ref<UiPanelGroup> loadingScreenUIEG;
  Ref<UiImage> loadingBarFillIMG;  // its fill shows load progress
  Ref<UiPanel> nextLevelUIE;       // the next-level button

  GameEvent<> OnLoadStart;
  GameEvent<> OnLoadEnd;
  OnLevelStartEvent OnLevelStart;  // the current level, right after OnLoadEnd
  OnLevelEndEvent OnLevelEnd;      // won; raised by FinishLevel

  // The only way a level ends; bound to the next-level button.
  void FinishLevel();
  void LoadNextLevel();
  void RestartLevel();
  void ReloadCurrentScene();
  // These two leave the stored counters alone.
  void LoadFirstLevel();
  void LoadTutorialLevel();
  int GetCurrentLevel() const;
  bool IsTutorialLevel() const;
  void ShowNextLevelButton();
  void HideNextLevelButton();
  bool isNextButtonActive() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The frame rate a device of this much memory (MB) runs at.
  static int FrameRateForMemory(int megabytes);
  // The loading bar's fill for a load progress: the loader reaches 0.9 when
  // the scene is ready, so 0.9 and more is a full bar.
  static float LoadingBarFill(float progress);

 private:
  void OnLevelEnded(bool won);
  void NextLevel();
  void LoadLevel(int sceneIndex);
  void ResetCycle();
  TimedSequence LoadAsynchronously(int sceneIndex);
  int ActiveBuildIndex() const;
  int StoredLevelIndex() const;
  void SetLoadingBar(float fill);
};

}  // namespace hd
