#include "util/Rotator.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(Rotator, Behaviour) { type.Field("EulerAngles", &Rotator::EulerAngles); }

void Rotator::Update() {
  const Vec3 degrees = EulerAngles * world().deltaTime();
  if (!(degrees == turnFor_)) {
    turnFor_ = degrees;
    turn_ = Quat::Euler(degrees);
  }
  SceneObject& o = *object();
  o.SetLocalRotation(o.localRotation() * turn_);
}

}  // namespace hd
