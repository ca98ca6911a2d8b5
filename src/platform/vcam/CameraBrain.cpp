#include "core/CameraBrain.h"

#include "core/Camera.h"
#include "core/SceneObject.h"
#include "platform/vcam/VirtualCameras.h"

namespace hd {

HD_COMPONENT(CameraBrain, Component) {
  type.OnePerObject();
  type.Field("defaultBlendStyle", &CameraBrain::defaultBlendStyle)
      .Field("defaultBlendTime", &CameraBrain::defaultBlendTime)
      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale)
      .Field("customBlendCurve", &CameraBrain::customBlendCurve);
}

float CameraBrain::BlendProgress() const {
  if (!blending_ || !(blendDuration_ > 0.0f)) return 1.0f;
  return Mathf::Clamp01(static_cast<float>(blendElapsed_ / blendDuration_));
}

void CameraBrain::StartBlend(VirtualCamera* from) {
  blendStartedThisFrame_ = false;
  if (!hasOutput_ || defaultBlendStyle == CameraBlendStyle::Cut || !(defaultBlendTime > 0.0f)) {
    blending_ = false;
    return;
  }
  // From the camera that was shown while it stays live; from where the view
  // stands when a blend was already running or that camera is gone.
  if (!blending_ && from && from->isActiveAndEnabled()) {
    blendFrom_ = from;
    fromPose_ = from->state();
  } else {
    blendFrom_.Reset();
    fromPose_ = output_;
  }
  blendElapsed_ = 0;
  blendDuration_ = defaultBlendTime;
  blendStyle_ = defaultBlendStyle;
  blending_ = true;
  blendStartedThisFrame_ = true;
}

void CameraBrain::UpdateBrain(float dt, const std::vector<Ref<VirtualCamera>>& cameras) {
  VirtualCamera* current = live_.Get();
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& ref : cameras) {
    VirtualCamera* c = ref.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // Later entries joined later: on a tie they win, unless the best so far is the one shown.
    if (!best || c->priority > best->priority || (c->priority == best->priority && best != current)) best = c;
  }
  if (best != current) {
    live_ = best;
    if (best) {
      StartBlend(current);
    } else {
      blending_ = false;
    }
  }
  VirtualCamera* shown = live_.Get();
  if (!shown) return;

  if (blending_) {
    // The switch frame shows the blend's start; each later frame moves it on.
    if (!blendStartedThisFrame_) blendElapsed_ += dt;
    blendStartedThisFrame_ = false;
    if (VirtualCamera* from = blendFrom_.Get(); from && from->isActiveAndEnabled()) {
      fromPose_ = from->state();
    } else {
      blendFrom_.Reset();  // gone mid-blend: blend on from its last pose
    }
    if (blendElapsed_ >= blendDuration_) {
      blending_ = false;
      output_ = shown->state();
    } else {
      const float t = static_cast<float>(blendElapsed_ / blendDuration_);
      output_ = CameraPose::Lerp(fromPose_, shown->state(), EvaluateBlend(blendStyle_, t, customBlendCurve));
    }
  } else {
    output_ = shown->state();
  }
  hasOutput_ = true;

  if (SceneObject* self = object()) self->SetPositionAndRotation(output_.position, output_.rotation);
  if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = output_.fieldOfView;
}

void CameraBrain::OnEnable() {
  // Back on: cut to whatever is live rather than blend from a stale view.
  hasOutput_ = false;
  blending_ = false;
  live_.Reset();
  if (World* w = object() ? object()->world() : nullptr) InstallVirtualCameras(*w).Register(*this);
}

void CameraBrain::OnDisable() {
  if (World* w = object() ? object()->world() : nullptr)
    if (auto* system = w->Get<VirtualCameraSystem>()) system->Unregister(*this);
}

}  // namespace hd
