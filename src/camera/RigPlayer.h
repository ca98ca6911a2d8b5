#pragma once

namespace hd {

class SceneObject;

// The machine as the camera rig follows it. The machine's controller
// implements it; the rig takes the first one in the scene.
class RigPlayer {
 public:
  virtual ~RigPlayer() = default;
  // The object whose position the follow point leads.
  virtual SceneObject* PlayerObject() const = 0;
};

}  // namespace hd
