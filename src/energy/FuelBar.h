#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "energy/OnEnergyCapacityChangeEvent.h"

namespace hd {

class SceneObject;
class TextLabel;
class UiImage;

// The fuel gauge: a bar that eases toward the energy fraction, the capacity
// in litres, and a fuel-can icon that pulses when a charge completes. Every
// frame it publishes the fraction, which the drained tint follows.
class FuelBar : public Behaviour {
 public:
  static inline Ref<FuelBar> Instance;

  Ref<UiImage> FuelFillImage;
  Ref<TextLabel> capacityText;
  Ref<SceneObject> FuelCanImage;
  OnEnergyCapacityChangeEvent onEnergyCapacityChangeEvent;

  // Pulses the fuel-can icon; a charge has reached the capacity.
  void OnFuelIsFilled();
  // Rewrites the capacity label from the store and pulses it.
  void OnFuelCapacityUpgraded();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void WriteCapacityLabel();
  void Pulse(SceneObject* target);
};

}  // namespace hd
