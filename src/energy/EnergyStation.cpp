#include "energy/EnergyStation.h"

#include "core/ParticleEffect.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "energy/PlayerData.h"
#include "util/CustomTrigger.h"

namespace hd {

HD_COMPONENT(EnergyStation, Behaviour) {
  type.Field("trigger", &EnergyStation::trigger)
      .Field("chargeDuration", &EnergyStation::chargeDuration)
      .Field("chargingParticleSystem", &EnergyStation::chargingParticleSystem)
      .Method("OnStationEnter", &EnergyStation::OnStationEnter)
      .Method("OnStationExit", &EnergyStation::OnStationExit);
}

void EnergyStation::Start() { playerData = PlayerData::instace; }

void EnergyStation::OnEnable() {
  if (CustomTrigger* volume = trigger.Get()) {
    // Removed first: switching on twice must not double the handlers.
    volume->OnEnter.Remove(this, &EnergyStation::OnStationEnter);
    volume->OnExit.Remove(this, &EnergyStation::OnStationExit);
    volume->OnEnter.Add(this, &EnergyStation::OnStationEnter);
    volume->OnExit.Add(this, &EnergyStation::OnStationExit);
  }
}

void EnergyStation::OnDisable() {
  if (CustomTrigger* volume = trigger.Get()) {
    volume->OnEnter.Remove(this, &EnergyStation::OnStationEnter);
    volume->OnExit.Remove(this, &EnergyStation::OnStationExit);
  }
  // Switching off ends the charge sequence; without this the station would
  // stay marked as charging and refuse every later machine.
  charging = false;
  StopParticles();
}

void EnergyStation::OnStationEnter(Collider* /*collider*/) {
  if (charging) return;
  PlayerData* data = playerData.Get();
  if (!data) data = (playerData = PlayerData::instace).Get();  // a machine made after the station's start
  if (!data || data->GetMachineEnergy() == data->GetMachineEnergyCapacity()) return;
  data->SetChargingState();
  if (ParticleEffect* particles = chargingParticleSystem.Get()) particles->Play();
  StopSequence(chargingEnumerator);
  chargingEnumerator = StartSequence(C_Charging());
}

void EnergyStation::OnStationExit(Collider* /*collider*/) {
  charging = false;
  StopParticles();
  StopSequence(chargingEnumerator);
}

void EnergyStation::StopParticles() {
  if (ParticleEffect* particles = chargingParticleSystem.Get()) particles->Stop();
}

TimedSequence EnergyStation::C_Charging() {
  charging = true;
  const PlayerData* data = playerData.Get();
  const float start = data ? data->MachineEnergy : 0;
  const float end = data ? data->MachineEnergyCapacity : 0;
  // Proportional to what is missing. A capacity of 0 or less has nothing to
  // charge towards: the charge ends at once rather than dividing by it.
  const float chargeTime = end > 0 ? (end - start) * chargeDuration / end : 0;
  const double begun = world().time();
  for (;;) {
    const float elapsed = static_cast<float>(world().time() - begun);
    if (!(elapsed < chargeTime)) break;
    PlayerData* machine = playerData.Get();
    if (!machine) break;
    machine->FillMachineEnergy(start + (end - start) * elapsed / chargeTime);
    co_await NextFrame();
  }
  StopParticles();
  if (PlayerData* machine = playerData.Get()) machine->FillMachineEnergy(end);
  charging = false;
}

}  // namespace hd
