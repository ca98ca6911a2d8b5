// Object poses computed one way everywhere in the physics service, so that a
// pose written back and read again compares equal bit for bit.
#pragma once
#include "core/SceneObject.h"

namespace hd {

struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();

  // Exact: any change at all means the object was moved.
  bool Same(const Pose& o) const {
    return position == o.position && rotation.x == o.rotation.x && rotation.y == o.rotation.y &&
           rotation.z == o.rotation.z && rotation.w == o.rotation.w && scale == o.scale;
  }
};

inline Pose LocalPose(const SceneObject& o) { return {o.localPosition(), o.localRotation(), o.localScale()}; }

// `child` expressed in `parent`'s space, then in parent's parent space.
inline Pose Compose(const Pose& parent, const Pose& child) {
  return {parent.rotation * Vec3::Scale(parent.scale, child.position) + parent.position,
          parent.rotation * child.rotation, Vec3::Scale(parent.scale, child.scale)};
}

inline Pose WorldPose(const SceneObject& o) {
  Pose p = LocalPose(o);
  for (const SceneObject* up = o.parent(); up; up = up->parent()) p = Compose(LocalPose(*up), p);
  return p;
}

// The pose of `o` in the frame of its ancestor `frame` (position and rotation
// of `frame`, scaled by frameScale, the frame's own world scale).
inline Pose PoseInFrame(const SceneObject& o, const SceneObject& frame, const Vec3& frameScale) {
  Pose p;
  if (&o != &frame) {
    p = LocalPose(o);
    for (const SceneObject* up = o.parent(); up && up != &frame; up = up->parent()) p = Compose(LocalPose(*up), p);
  }
  return Compose({Vec3::Zero(), Quat::Identity(), frameScale}, p);
}

}  // namespace hd
