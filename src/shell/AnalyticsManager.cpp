/*
 * Turns level events and shop calls into reports for whichever analytics services are present.
 * Start initialises the gameplay service and then subscribes to the level manager; from there,
 * disabling and enabling the component drops and restores the subscription. OnLevelStart keeps the
 * level number, which the upgrade and power-up events put into their ids, whereas OnLevelEnd takes
 * its number from the save store.
 */
#include "shell/AnalyticsManager.h"

#include <map>

#include "core/Analytics.h"
#include "core/Log.h"
#include "core/World.h"
#include "shell/LevelManager.h"
#include "shell/PlayerPrefKeys.h"

namespace hd {

HD_COMPONENT(AnalyticsManager, Behaviour) {
  type.Field("debugEnabled", &AnalyticsManager::debugEnabled)
      .Method("PowerUpgradedEvent", &AnalyticsManager::PowerUpgradedEvent)
      .Method("EnergyUpgradedEvent", &AnalyticsManager::EnergyUpgradedEvent)
      .Method("PurchasedPowerupEvent", &AnalyticsManager::PurchasedPowerupEvent)
      .Method("UsedPowerupEvent", &AnalyticsManager::UsedPowerupEvent);
}

void AnalyticsManager::Awake() { Instance = this; }

void AnalyticsManager::Start() {
  if (auto* ga = world().Get<GameplayAnalyticsService>()) ga->Initialize();
  if (debugEnabled) Log::Info("<color=yellow> [Analysis Event] GameStart </color>");
  started_ = true;
  Subscribe();
}

// Before Start has run this does nothing, so the first subscription comes after the gameplay
// service is initialised.
void AnalyticsManager::OnEnable() {
  if (started_) Subscribe();
}

void AnalyticsManager::OnDisable() { Unsubscribe(); }

void AnalyticsManager::Subscribe() {
  LevelManager* lm = LevelManager::Instance.Get();
  if (!lm) return;
  // Removing first keeps one registration per handler; a second Subscribe would otherwise report
  // each level twice.
  Unsubscribe();
  lm->OnLevelStart.Add(this, &AnalyticsManager::OnLevelStart);
  lm->OnLevelEnd.Add(this, &AnalyticsManager::OnLevelEnd);
}

void AnalyticsManager::Unsubscribe() {
  LevelManager* lm = LevelManager::Instance.Get();
  if (!lm) return;
  lm->OnLevelStart.Remove(this, &AnalyticsManager::OnLevelStart);
  lm->OnLevelEnd.Remove(this, &AnalyticsManager::OnLevelEnd);
}

void AnalyticsManager::OnLevelStart(int _level) {
  const std::string t = std::to_string(_level);
  // Kept even when no service is present; until the first level start, design events carry level
  // 0.
  curLoadedLevel = _level;
  if (auto* ga = world().Get<GameplayAnalyticsService>()) ga->ProgressionEvent(ProgressionStatus::Start, t);
  if (debugEnabled) Log::Info("<color=yellow> [Analysis Event] LevelStart: " + t + " </color>");
}

// Subscribed before the level cycle's own handler (the persistent group
// lists analytics first), so the stored level is the one just finished, not
// the one the cycle has already counted up to.
void AnalyticsManager::OnLevelEnd(bool won) {
  // With no stored level the report uses 1.
  const int n = world().prefs().Get(PlayerPrefKeys::CurrentLevel, 1);
  const std::string t = std::to_string(n);
  // A lost level reports nothing: its Start event gets no matching Complete.
  if (!won) return;
  if (auto* af = world().Get<AttributionService>()) af->TrackEvent("af_level_achieved", {{"af_level", t}});
  if (auto* ga = world().Get<GameplayAnalyticsService>()) ga->ProgressionEvent(ProgressionStatus::Complete, t);
  // This service receives the level as a number, while the two above get it as text.
  if (auto* el = world().Get<EventLogService>()) el->LogEvent(EventLogService::kLevelCompleted, {{"LEVEL_NUMBER", n}});
  if (debugEnabled) Log::Info("<color=yellow> [Analysis Event] LevelComplete: af_level " + t + " </color>");
}

void AnalyticsManager::SendDesignEvent(const std::string& id) {
  if (auto* ga = world().Get<GameplayAnalyticsService>()) ga->DesignEvent(id);
  // Design events are always logged, debug or not.
  Log::Info("<color=yellow> [Analysis Event]: " + id + " </color>");
}

// On level 3, an upgrade to 2 gives the id "Upgrade:Level3:Power:2".
void AnalyticsManager::PowerUpgradedEvent(int upgradeLevel) {
  SendDesignEvent("Upgrade:Level" + std::to_string(curLoadedLevel) + ":Power:" + std::to_string(upgradeLevel));
}

void AnalyticsManager::EnergyUpgradedEvent(int upgradeLevel) {
  SendDesignEvent("Upgrade:Level" + std::to_string(curLoadedLevel) + ":Energy:" + std::to_string(upgradeLevel));
}

void AnalyticsManager::PurchasedPowerupEvent(std::string powerupName) {
  SendDesignEvent("Purchased:Level" + std::to_string(curLoadedLevel) + ":Powerup:" + powerupName);
}

void AnalyticsManager::UsedPowerupEvent(std::string powerupName) {
  SendDesignEvent("Used:Level" + std::to_string(curLoadedLevel) + ":Powerup:" + powerupName);
}

}  // namespace hd
