#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec3.h"

namespace hd {

class SceneObject;

// Shakes a camera object for a moment on every hammer strike: through the
// noise of its virtual camera when it has one, else by jittering the object.
class CameraShake : public Behaviour {
 public:
  static inline Ref<CameraShake> Instance;

  Ref<SceneObject> cam;
  float cameraShakeStrength = 0.4f;  // used when a caller passes 0
  float cameraShakeDuration = 0.15f;  // seconds, used when a caller passes 0

  // Starts a shake and keeps no handle: shakes close together overlap.
  void ShakeCamera(float duration, float strength);
  // The shake itself; another behaviour may also start it directly.
  TimedSequence Shake(float duration, float strength);

  void Awake() override;

 private:
  // Shakes of a plain object that overlap share one rest position, so the
  // last to end puts the camera back where it was before the first began.
  Vec3 restLocal_;
  int plainShakes_ = 0;
};

}  // namespace hd
