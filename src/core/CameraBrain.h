#pragma once
#include <vector>

#include "core/CameraBlendStyle.h"
#include "core/CameraPose.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Vec2.h"

namespace hd {

class VirtualCamera;

// Sits on the rendering camera and drives it: every frame, after every
// LateUpdate, it picks the live virtual camera of highest priority and
// writes that camera's pose to its own object (and its field of view to a
// Camera there). When the pick changes it blends from the current view with
// the default style over the default time; the style and time in force at
// the moment of the switch are the ones used.
//
// Ties in priority keep the camera already shown, else go to the camera
// switched on last. With no live virtual camera the object is left alone.
class CameraBrain : public Component {
 public:
  CameraBlendStyle defaultBlendStyle = CameraBlendStyle::EaseInOut;
  float defaultBlendTime = 2;  // seconds; 0 or less cuts
  bool ignoreTimeScale = false;
  // (t, weight) keys for the Custom style, t ascending in 0..1, straight
  // lines between them; none blends linearly.
  std::vector<Vec2> customBlendCurve;

  // The camera shown (blended to, during a blend); null before the first.
  VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  // 0..1 along the running blend (1 when none runs).
  float BlendProgress() const;
  const CameraPose& outputPose() const { return output_; }

  // Internal, for the virtual-camera system: one frame, after every live
  // virtual camera has updated.
  void UpdateBrain(float dt, const std::vector<Ref<VirtualCamera>>& cameras);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartBlend(VirtualCamera* from);

  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> blendFrom_;  // empty: blending from a still pose
  CameraPose fromPose_;
  CameraPose output_;
  double blendElapsed_ = 0;
  float blendDuration_ = 0;
  CameraBlendStyle blendStyle_ = CameraBlendStyle::Cut;
  bool blending_ = false;
  bool blendStartedThisFrame_ = false;
  bool hasOutput_ = false;
};

}  // namespace hd
