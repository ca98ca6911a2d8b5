/*
 * Glides the machine to the exit spot with three tweens that start together and share one
 * duration, or does nothing if an object it needs is absent.
 */
#include "hub/ZoneExit.h"

#include "core/SceneObject.h"
#include "core/Tween.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(ZoneExit, Behaviour) {
  type.Field("playerTransform", &ZoneExit::playerTransform)
      .Field("exitTransform", &ZoneExit::exitTransform)
      .Method("LeaveZone", &ZoneExit::LeaveZone);
}

void ZoneExit::LeaveZone() {
  SceneObject* machine = playerTransform.Get();
  const SceneObject* exit = exitTransform.Get();
  Tweens* tweens = world().Get<Tweens>();
  if (!machine || !exit || !tweens) return;
  const Vec3 at = exit->position();
  // No tween touches y, so a difference in height between the two objects does not matter.
  tweens->MoveX(machine, at.x, kDuration);
  tweens->MoveZ(machine, at.z, kDuration);
  tweens->RotateY(machine, exit->eulerAngles().y, kDuration);
}

}  // namespace hd
