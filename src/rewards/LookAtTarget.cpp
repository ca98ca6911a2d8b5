/*
 * Turns the object towards its target on physics steps, skipping the turn when the reference is
 * empty.
 */
#include "rewards/LookAtTarget.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(LookAtTarget, Behaviour) { type.Field("target", &LookAtTarget::target); }

void LookAtTarget::FixedUpdate() {
  if (const SceneObject* t = target.Get()) object()->LookAt(t->position(), Vec3::Up());
}

}  // namespace hd
