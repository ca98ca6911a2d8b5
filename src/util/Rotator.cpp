#include "util/Rotator.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(Rotator, Behaviour) { type.Field("EulerAngles", &Rotator::EulerAngles); }

void Rotator::Update() { object()->Rotate(EulerAngles * world().deltaTime()); }

}  // namespace hd
