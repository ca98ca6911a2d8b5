#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "shell/SFXClip.h"

namespace hd {

class UiPanel;

// The three numbers that limit digging: the machine's energy, its capacity
// and its digging power, kept in the save store. Running dry shows the
// low-battery panel; a charge that fills the machine tells the fuel gauge.
// In the tutorial it also steers the compass to the station or the museum.
// Needs SaveManager::instance set before it is created.
class PlayerData : public Behaviour {
 public:
  // Readable by all; energy is set only through the operations below.
  float MachineEnergy = 0;
  float DiggingPower = 0;
  float MachineEnergyCapacity = 0;
  bool tutorial = false;
  Ref<UiPanel> lowBatteryPopup;
  float defultEnergyValue = 100;  // energy and capacity when nothing is stored
  float defultPowerValue = 100;   // power when nothing is stored, and after every level end
  SFXClip batteryEmptySFX;
  SFXClip batteryFullSFX;
  bool isSnow = false;
  bool _isCharging = false;
  static inline Ref<PlayerData> instace;

  float GetMachineEnergy() const { return MachineEnergy; }
  float GetMachineEnergyCapacity() const { return MachineEnergyCapacity; }
  bool IsSnow() const { return isSnow; }
  void SetMachineEnergy(float value);
  // `amount` is the new level, not an increment (the station's charging step).
  void FillMachineEnergy(float amount);
  void IncreaseMachineEnergy(float amount);
  void ReduceMachineEnergy(float amount);
  void SetChargingState();
  // Energy is not clamped to the new capacity until it is next set.
  void SetMachineEnergyCapacity(float value);
  void SetDiggingPower(float value);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnLevelEnd(bool won);
  float ClampEnergy(float value) const;
  void CompleteCharge();
  // Shows the panel and, in the tutorial, points the compass at the station.
  void ShowDrained();
  // Hides the panel and ends the compass's guidance to the station.
  void HideDrained();
  void SaveFuelBar();
  void SaveDiggingPower();
  void SaveFuelCapacity();
  void PlaySFX(const SFXClip& clip);
  void Subscribe();
  void Unsubscribe();

  bool started_ = false;
};

}  // namespace hd
