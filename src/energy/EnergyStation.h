#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"

namespace hd {

class Collider;
class CustomTrigger;
class ParticleEffect;
class PlayerData;

// A charging station in the level. Driving into its volume with a machine
// that is not full plays the charging particles and raises the energy
// smoothly to the capacity, in a time proportional to the energy missing (a
// charge from empty takes chargeDuration). Leaving the volume breaks the
// charge off. The energy and the completion effects belong to the machine data.
class EnergyStation : public Behaviour {
 public:
  Ref<CustomTrigger> trigger;  // the station's volume; its layer filter decides what counts
  float chargeDuration = 0;    // seconds from empty to full
  Ref<ParticleEffect> chargingParticleSystem;
  bool charging = false;  // a charge sequence is running
  SequenceHandle chargingEnumerator;
  Ref<PlayerData> playerData;

  // Bound to the trigger's events; the collider itself is not looked at.
  void OnStationEnter(Collider* collider);
  void OnStationExit(Collider* collider);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  TimedSequence C_Charging();
  void StopParticles();
};

}  // namespace hd
