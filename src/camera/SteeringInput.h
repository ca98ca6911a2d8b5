#pragma once
#include "core/Ref.h"
#include "core/Vec2.h"

namespace hd {

class Camera;

// The player's stick as the camera rig sees it. The machine's input manager
// implements it; the rig sits below the machine in the build, so it reaches
// the input singleton through this rather than by its class.
class SteeringInput {
 public:
  // The input singleton; the newest one wins.
  static inline Ref<SteeringInput> Current;

  virtual ~SteeringInput() = default;
  // Each axis in -1..1.
  virtual Vec2 GetMoveInput() const = 0;
  // The camera whose screen rays the stick casts.
  virtual void InitializeCam(Camera* camera) = 0;
};

}  // namespace hd
