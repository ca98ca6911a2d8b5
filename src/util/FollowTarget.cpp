/*
 * Copies a target's position, and optionally its rotation, onto its own object. The three frame
 * callbacks all lead to Follow, and updateMode lets just one of them through, so the copy is made
 * at one point of the frame.
 */
#include "util/FollowTarget.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

namespace hd {

namespace {
// The constant exists only so that its initialiser registers the enum's names at start-up; nothing
// reads it.
[[maybe_unused]] const bool kUpdateModeNames = TypeRegistry::Get().RegisterEnum(
    typeid(FollowTarget::UpdateMode), "UpdateMode", {{"Frame", 0}, {"PhysicsStep", 1}, {"AfterFrame", 2}});
}  // namespace

HD_COMPONENT(FollowTarget, Behaviour) {
  type.Field("target", &FollowTarget::target)
      .Field("updateMode", &FollowTarget::updateMode)
      .Field("followRotation", &FollowTarget::followRotation)
      .Field("customRotation", &FollowTarget::customRotation)
      .Field("followXRotation", &FollowTarget::followXRotation)
      .Field("followYRotation", &FollowTarget::followYRotation)
      .Field("followZRotation", &FollowTarget::followZRotation);
}

void FollowTarget::Update() {
  if (updateMode == UpdateMode::Frame) Follow();
}

void FollowTarget::FixedUpdate() {
  if (updateMode == UpdateMode::PhysicsStep) Follow();
}

void FollowTarget::LateUpdate() {
  if (updateMode == UpdateMode::AfterFrame) Follow();
}

void FollowTarget::Follow() {
  const SceneObject* followed = target.Get();
  if (!followed) return;
  SceneObject* self = object();
  self->SetPosition(followed->position());
  // followRotation wins: when it is set, customRotation and the three axis flags are ignored.
  if (followRotation) {
    self->SetRotation(followed->rotation());
  } else if (customRotation) {
    const Vec3 theirs = followed->eulerAngles();
    const Vec3 own = self->eulerAngles();
    // With only followYRotation set, a target at (10, 90, 0) and an own rotation of (5, 20, 0)
    // give (5, 90, 0).
    self->SetEulerAngles({followXRotation ? theirs.x : own.x, followYRotation ? theirs.y : own.y,
                          followZRotation ? theirs.z : own.z});
  }
}

}  // namespace hd
