#include "machine/TractorBattery.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "machine/PlayerColliderHandler.h"
#include "shell/PlayerPrefKeys.h"

namespace hd {

HD_COMPONENT(TractorBattery, Behaviour) {
  type.Field("battries", &TractorBattery::battries).Method("ActivateBattary", &TractorBattery::ActivateBattary);
}

void TractorBattery::Start() {
  ActivateBattary(world().prefs().Get(PlayerPrefKeys::EnergyLevel, 0));
  if (PlayerColliderHandler* h = object()->GetComponentInParent<PlayerColliderHandler>()) h->UpgradeCollider();
}

void TractorBattery::ActivateBattary(int batteryIndex) {
  for (const Ref<SceneObject>& b : battries)
    if (SceneObject* o = b.Get()) o->SetActive(false);
  if (battries.empty()) return;
  // An index past the list (a save from a build with more tiers) shows the
  // last model, so the machine is never left without a battery.
  const int last = static_cast<int>(battries.size()) - 1;
  const int i = batteryIndex < 0 ? 0 : (batteryIndex > last ? last : batteryIndex);
  if (SceneObject* o = battries[static_cast<size_t>(i)].Get()) o->SetActive(true);
}

}  // namespace hd
