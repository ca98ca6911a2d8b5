/*
 * Looks up the sensor through the parents at each call and hands it the strike; without one,
 * nothing happens.
 */
#include "machine/DigEventTrigger.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "machine/PlayerSensor.h"

namespace hd {

HD_COMPONENT(DigEventTrigger, Behaviour) { type.Method("OnDig", &DigEventTrigger::OnDig); }

void DigEventTrigger::OnDig() {
  if (PlayerSensor* sensor = object()->GetComponentInParent<PlayerSensor>()) sensor->HitTile();
}

}  // namespace hd
