/*
 * Shows and hides the header and settings button around scene loads, and stores the vibration
 * choice. Awake restores that choice and Start hooks the two load events, whose handlers go
 * through the same setters that scene bindings reach. Each vibration change passes through
 * SetVibration, which keeps the field, the saved value and the button's picture in step.
 */
#include "shell/GameSettingsManager.h"

#include "core/UiImage.h"
#include "core/UiPanel.h"
#include "core/World.h"
#include "shell/LevelManager.h"
#include "shell/PlayerPrefKeys.h"

namespace hd {

HD_COMPONENT(GameSettingsManager, Behaviour) {
  type.Field("headerUIE", &GameSettingsManager::headerUIE)
      .Field("settingsBtnUIE", &GameSettingsManager::settingsBtnUIE)
      .Field("vibrationOnSprite", &GameSettingsManager::vibrationOnSprite)
      .Field("vibrationOffSprite", &GameSettingsManager::vibrationOffSprite)
      .Field("vibrationBtnIMG", &GameSettingsManager::vibrationBtnIMG)
      .Method("ToggleVibration", &GameSettingsManager::ToggleVibration)
      .Method("SetSettingsBTN", &GameSettingsManager::SetSettingsBTN)
      .Method("SetHeader", &GameSettingsManager::SetHeaderAnimated);
}

void GameSettingsManager::Awake() {
  Instance = this;
  // Hidden without animation; the end of a level scene's load brings it back.
  if (UiPanel* button = settingsBtnUIE.Get()) button->HideImmediate();
  // A missing key counts as on; a stored value other than 1 counts as off.
  vibrationState = world().prefs().Get(PlayerPrefKeys::VibrationState, 1) == 1;
  // Also sets the button's picture, and writes the default on a first run.
  SetVibration(vibrationState);
}

void GameSettingsManager::Start() {
  // Subscribed for good: this manager lives as long as the level manager.
  if (LevelManager* lm = LevelManager::Instance.Get()) {
    lm->OnLoadStart.Add(this, &GameSettingsManager::OnLoadStart);
    lm->OnLoadEnd.Add(this, &GameSettingsManager::OnLoadEnd);
  }
}

void GameSettingsManager::OnDestroy() {
  if (LevelManager* lm = LevelManager::Instance.Get()) {
    lm->OnLoadStart.Remove(this, &GameSettingsManager::OnLoadStart);
    lm->OnLoadEnd.Remove(this, &GameSettingsManager::OnLoadEnd);
  }
}

void GameSettingsManager::ToggleVibration() { SetVibration(!vibrationState); }

void GameSettingsManager::SetVibration(bool value) {
  vibrationState = value;
  world().prefs().Set(PlayerPrefKeys::VibrationState, value ? 1 : 0);
  // The button shows what a press would switch to.
  if (UiImage* image = vibrationBtnIMG.Get()) image->SetSprite(value ? vibrationOffSprite : vibrationOnSprite);
}

void GameSettingsManager::SetHeader(bool value, bool immediate) {
  UiPanel* header = headerUIE.Get();
  if (!header) return;
  if (value) {
    immediate ? header->ShowImmediate() : header->Show();
  } else {
    immediate ? header->HideImmediate() : header->Hide();
  }
}

void GameSettingsManager::SetSettingsBTN(bool value) {
  UiPanel* button = settingsBtnUIE.Get();
  // At build index 0 or below a hide is ignored as well as a show, so there the button keeps the
  // state it had.
  if (!button || world().activeScene().buildIndex <= 0) return;
  value ? button->Show() : button->Hide();
}

void GameSettingsManager::OnLoadStart() {
  SetSettingsBTN(false);
  // The header goes at once here, but comes back animated in OnLoadEnd.
  SetHeader(false, true);
}

void GameSettingsManager::OnLoadEnd() {
  SetSettingsBTN(true);
  SetHeader(true, false);
}

}  // namespace hd
