#include "rewards/Pickable.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "shell/SFXManager.h"

namespace hd {

HD_COMPONENT(Pickable, Behaviour) {
  type.Field("OnPickEvent", &Pickable::OnPickEvent).Field("pickSFX", &Pickable::pickSFX).Method("Pick", &Pickable::Pick);
}

// Two contacts in one physics step both reach the sensor; the second must
// find the pick-up already gone.
bool Pickable::CanBePicked() const { return object() && object()->activeInHierarchy(); }

void Pickable::Pick() {
  if (!CanBePicked()) return;
  OnPickEvent.Raise();
  if (SFXManager* sfx = SFXManager::Instance.Get()) sfx->PlayClip(pickSFX);
}

}  // namespace hd
