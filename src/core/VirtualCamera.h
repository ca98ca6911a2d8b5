#pragma once
#include "core/CameraPose.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Vec3.h"

namespace hd {

class SceneObject;

// A virtual camera's procedural shake: smooth noise in position (along the
// camera's own axes) and rotation, scaled by the amplitude gain. A gain of 0
// leaves the camera perfectly still.
struct CameraNoise {
  float amplitudeGain = 0;
  float frequencyGain = 1;
  Vec3 positionAmplitude{0.25f, 0.25f, 0.0f};  // units at gain 1
  Vec3 rotationAmplitude{1.0f, 1.0f, 0.5f};    // degrees at gain 1 (pitch, yaw, roll)
  float frequency = 8;                         // Hz at frequency gain 1
};

// A candidate view for the rendering camera. The camera brain shows the live
// virtual camera (enabled, object active) of highest priority. With a follow
// target the camera keeps `followOffset` (world axes) from it, lagging by
// `damping`; with a look-at target it turns to face it; without either it
// stays where its object is. Updated every frame by the virtual-camera
// system (platform/vcam), which also moves the camera's own object.
class VirtualCamera : public Component {
 public:
  int priority = 0;  // 0: a camera placed without one never takes the view
  Ref<SceneObject> follow;
  Vec3 followOffset{0, 0, -10};
  // Per world axis, about the seconds taken to close most (95%) of a gap to
  // the follow goal; 0 sticks to it.
  Vec3 damping{1, 1, 1};
  Ref<SceneObject> lookAt;
  float lookAtDamping = 0;  // seconds, as damping; 0 aims exactly
  float fieldOfView = 60;
  CameraNoise noise;

  // The noise stage (always present; a gain of 0 switches it off).
  CameraNoise* GetNoise() { return &noise; }

  // Tells the camera its target jumped by delta, so it jumps along instead of
  // damping across the gap. Ignored for an object that is not its target.
  void OnTargetObjectWarped(SceneObject* target, Vec3 delta);
  // The next update places the camera on its goals at once (no damping).
  void ResetDamping() { hasState_ = false; }

  // The pose of the last update, noise and impulses included.
  const CameraPose& state() const { return state_; }

  // Internal, for the virtual-camera system: one frame of dt seconds, with
  // the impulse displacement its listener hears.
  void UpdateState(float dt, Vec3 impulse);

  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraPose state_;
  Vec3 bodyPosition_;
  Quat aimRotation_;
  double noiseTime_ = 0;
  bool hasState_ = false;
  bool snapAim_ = false;
};

}  // namespace hd
