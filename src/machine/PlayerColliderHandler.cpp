#include "machine/PlayerColliderHandler.h"

#include "core/Physics.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "shell/PlayerPrefKeys.h"

namespace hd {

HD_COMPONENT(PlayerColliderHandler, Behaviour) {
  type.Field("colliderValues", &PlayerColliderHandler::colliderValues)
      .Method("UpgradeCollider", &PlayerColliderHandler::UpgradeCollider);
}

void PlayerColliderHandler::UpgradeCollider() {
  const int level = world().prefs().Get(PlayerPrefKeys::MachineLevel, 0);
  // Level 0 keeps the capsule scene data gives it.
  if (level <= 0 || colliderValues.empty()) return;
  CapsuleCollider* capsule = GetComponent<CapsuleCollider>();
  if (!capsule) return;
  // A stored level past the table (a newer save, fewer entries) takes the
  // largest machine listed rather than leaving the capsule unfitted.
  const size_t i = static_cast<size_t>(level) < colliderValues.size() ? static_cast<size_t>(level)
                                                                       : colliderValues.size() - 1;
  const ColliderValues& v = colliderValues[i];
  capsule->SetRadius(v.radius);
  capsule->SetHeight(v.height);
  capsule->SetCenter(v.center);
}

}  // namespace hd
