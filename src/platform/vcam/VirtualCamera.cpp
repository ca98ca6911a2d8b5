#include "core/VirtualCamera.h"

#include <cmath>

#include "core/SceneObject.h"
#include "platform/vcam/VirtualCameras.h"

namespace hd {

HD_RECORD(CameraNoise) {
  type.Field("amplitudeGain", &CameraNoise::amplitudeGain)
      .Field("frequencyGain", &CameraNoise::frequencyGain)
      .Field("positionAmplitude", &CameraNoise::positionAmplitude)
      .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
      .Field("frequency", &CameraNoise::frequency);
}

HD_COMPONENT(VirtualCamera, Component) {
  type.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("damping", &VirtualCamera::damping)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("lookAtDamping", &VirtualCamera::lookAtDamping)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("noise", &VirtualCamera::noise)
      .Method("ResetDamping", &VirtualCamera::ResetDamping);
}

namespace {

// The share of the remaining gap closed in dt: about 95% after `seconds`,
// the same whatever the frame rate.
float DampShare(float seconds, float dt) {
  if (!(seconds > 0.0f)) return 1.0f;
  return 1.0f - std::exp(-3.0f * dt / seconds);
}

void ApplyNoise(const CameraNoise& noise, double time, CameraPose& pose) {
  const float gain = noise.amplitudeGain;
  if (gain == 0.0f) return;  // exactly still, not merely small
  float n[6];
  for (unsigned k = 0; k < 6; ++k) n[k] = CameraNoiseValue(k, time);
  const Vec3 shift{noise.positionAmplitude.x * n[0], noise.positionAmplitude.y * n[1],
                   noise.positionAmplitude.z * n[2]};
  pose.position += pose.rotation * (shift * gain);
  pose.rotation = pose.rotation * Quat::Euler(noise.rotationAmplitude.x * n[3] * gain,
                                              noise.rotationAmplitude.y * n[4] * gain,
                                              noise.rotationAmplitude.z * n[5] * gain);
}

}  // namespace

void VirtualCamera::OnTargetObjectWarped(SceneObject* target, Vec3 delta) {
  if (!target) return;
  if (target == follow.Get()) bodyPosition_ += delta;
  if (target == lookAt.Get()) snapAim_ = true;
}

void VirtualCamera::UpdateState(float dt, Vec3 impulse) {
  SceneObject* self = object();
  if (!self) return;
  const bool snap = !hasState_;

  // Body: keep the offset from the follow target, each axis lagging by its damping.
  if (SceneObject* target = follow.Get()) {
    const Vec3 goal = target->position() + followOffset;
    if (snap) {
      bodyPosition_ = goal;
    } else {
      for (int k = 0; k < 3; ++k)
        bodyPosition_[k] = Mathf::LerpUnclamped(bodyPosition_[k], goal[k], DampShare(damping[k], dt));
    }
    self->SetPosition(bodyPosition_);
  } else {
    bodyPosition_ = self->position();
  }

  // Aim: face the look-at target.
  if (SceneObject* aim = lookAt.Get()) {
    const Vec3 dir = aim->position() - bodyPosition_;
    if (dir.SqrLength() > 1e-12f) {
      const Quat goal = Quat::LookRotation(dir, Vec3::Up());
      aimRotation_ = (snap || snapAim_) ? goal : Quat::Slerp(aimRotation_, goal, DampShare(lookAtDamping, dt));
    } else if (snap) {
      aimRotation_ = self->rotation();
    }
    self->SetRotation(aimRotation_);
  } else {
    aimRotation_ = self->rotation();
  }
  hasState_ = true;
  snapAim_ = false;

  // Noise and impulses shake the view only, never the camera's object, so
  // they cannot build up from frame to frame.
  CameraPose pose{bodyPosition_, aimRotation_, fieldOfView};
  noiseTime_ += static_cast<double>(dt) * noise.frequency * noise.frequencyGain;
  ApplyNoise(noise, noiseTime_, pose);
  pose.position += impulse;
  state_ = pose;
}

void VirtualCamera::OnEnable() {
  hasState_ = false;  // back on: start on the goals, not where it was left
  if (World* w = object() ? object()->world() : nullptr) InstallVirtualCameras(*w).Register(*this);
}

void VirtualCamera::OnDisable() {
  if (World* w = object() ? object()->world() : nullptr)
    if (auto* system = w->Get<VirtualCameraSystem>()) system->Unregister(*this);
}

}  // namespace hd
