#include "util/Rotator.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "util/MotionRegistry.h"

namespace hd {

HD_COMPONENT(Rotator, Behaviour) { type.Field("EulerAngles", &Rotator::EulerAngles); }

Rotator::~Rotator() {
  if (registry_) registry_->Leave(*this);
}

// A spin starts turning in the frame of its Start, and again from the
// next pass after each switch-on.
void Rotator::Start() {
  started_ = true;
  Join();
}

void Rotator::OnEnable() {
  if (started_) Join();
}

void Rotator::OnDisable() {
  if (registry_) registry_->Leave(*this);
}

void Rotator::Join() {
  if (SceneObject* o = object())
    if (World* w = o->world()) MotionRegistry::Of(*w).Join(*this);
}

}  // namespace hd
