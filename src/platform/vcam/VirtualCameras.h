#pragma once
#include <vector>

#include "core/CameraBlendStyle.h"
#include "core/CameraBrain.h"
#include "core/CameraImpulseListener.h"
#include "core/CameraImpulseSource.h"
#include "core/Ref.h"
#include "core/Vec2.h"
#include "core/VirtualCamera.h"
#include "core/World.h"

namespace hd {

// One impulse in flight, on the game clock.
struct CameraImpulse {
  Vec3 velocity;
  double startTime = 0;
  float duration = 0.2f;
  float frequency = 15;
  int channel = 1;
};

// Drives the virtual cameras of a world after every LateUpdate: each live
// virtual camera updates (follow, aim, noise, impulses), then each brain
// picks, blends and moves its rendering camera.
class VirtualCameraSystem final : public WorldSystem {
 public:
  void AfterLateUpdate(World& world, float dt) override;

  // Components join as they go live and leave as they stop; a camera that
  // joins later wins ties in priority.
  void Register(VirtualCamera& camera);
  void Unregister(VirtualCamera& camera);
  void Register(CameraBrain& brain);
  void Unregister(CameraBrain& brain);
  const std::vector<Ref<VirtualCamera>>& cameras() const { return cameras_; }

  void AddImpulse(const CameraImpulse& impulse);
  // The summed displacement of the impulses on the channels of `mask` at `time`.
  Vec3 ImpulseAt(double time, int mask) const;
  size_t impulseCount() const { return impulses_.size(); }

 private:
  std::vector<Ref<VirtualCamera>> cameras_;
  std::vector<Ref<CameraBrain>> brains_;
  std::vector<CameraImpulse> impulses_;
};

// Adds the virtual-camera system to the world (once; later calls return the
// same one). The camera components call it themselves as they go live, so a
// world with cameras always has it.
VirtualCameraSystem& InstallVirtualCameras(World& world);

// The blend weight (0..1) at t (0..1) of the way through a blend. Cut is 1
// at once; Custom follows `custom` keys (see CameraBrain::customBlendCurve).
float EvaluateBlend(CameraBlendStyle style, float t, const std::vector<Vec2>& custom = {});

// Smooth noise in -1..1, the same for the same channel and time every run.
float CameraNoiseValue(unsigned channel, double time);

}  // namespace hd
