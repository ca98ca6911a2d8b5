/*
 * Gives scene data four named commands that move or re-parent the object carrying the component.
 * Each acts at once and keeps no state between calls.
 */
#include "util/TransformControls.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(TransformControls, Behaviour) {
  type.Method("SetParent", &TransformControls::SetParent)
      .Method("SetParentAndResetTransform", &TransformControls::SetParentAndResetTransform)
      .Method("SetPositionToTarget", &TransformControls::SetPositionToTarget)
      .Method("SetPositionAndRotationToTarget", &TransformControls::SetPositionAndRotationToTarget);
}

void TransformControls::SetParent(SceneObject* parent) { object()->SetParent(parent, true); }

void TransformControls::SetParentAndResetTransform(SceneObject* parent) {
  // An object cannot go under itself or its own children; refused, it keeps its place too.
  if (parent && (parent == object() || parent->IsChildOf(object()))) return;
  object()->SetParent(parent, true);
  // These two values are local, so they count from the parent just set. Written before the
  // SetParent call, which keeps the world pose, they would be overwritten by it. The scale is not
  // reset.
  object()->SetLocalPosition(Vec3::Zero());
  object()->SetLocalRotation(Quat::Identity());
}

void TransformControls::SetPositionToTarget(SceneObject* target) {
  if (target) object()->SetPosition(target->position());
}

void TransformControls::SetPositionAndRotationToTarget(SceneObject* target) {
  if (target) object()->SetPositionAndRotation(target->position(), target->rotation());
}

}  // namespace hd
