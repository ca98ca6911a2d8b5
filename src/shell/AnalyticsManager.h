#pragma once
#include <string>

#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

// Reports the player's progress to the three analytics services: level
// starts and completions from the level events, and the design events the
// upgrade and skill shops send. Every call is fire-and-forget; a service that
// is not installed is skipped.
class AnalyticsManager : public Behaviour {
 public:
  static inline Ref<AnalyticsManager> Instance;

  bool debugEnabled = false;  // level events are also written to the log
  int curLoadedLevel = 0;     // the level of the last OnLevelStart

  void OnLevelStart(int _level);
  void OnLevelEnd(bool won);
  void PowerUpgradedEvent(int upgradeLevel);
  void EnergyUpgradedEvent(int upgradeLevel);
  void PurchasedPowerupEvent(std::string powerupName);
  void UsedPowerupEvent(std::string powerupName);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void SendDesignEvent(const std::string& id);

  bool started_ = false;
};

}  // namespace hd
