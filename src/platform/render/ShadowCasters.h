#pragma once
#include <cstdint>
#include <vector>

#include "core/Object.h"
#include "platform/render/InstanceBatches.h"

namespace hd {

// Sorts a frame's shadow casters between the still layer of the shadow map
// and the casters drawn over it every frame. A caster that has kept its
// place for a few frames is still; the still layer is drawn again only
// when the light's box moves, when a caster in it moves or goes (after a
// short delay, so a tile that sinks and springs back costs little), or
// now and then to take in casters that have come to rest.
class ShadowCasters {
 public:
  static constexpr int kSettleFrames = 10;  // unchanged this long: still
  static constexpr int kStaleFrames = 6;    // a stale layer waits at most this long
  static constexpr int kJoinFrames = 30;    // resting casters join the layer this often

  void BeginFrame();
  void Add(Handle renderer, int mesh, bool mirrored, const Mat4& model);
  // Decides the frame: true when the still layer is to be drawn again.
  bool Finish(bool boxMoved);

  // When Finish said so: draw these two into the still layer.
  InstanceBatches& inLayer() { return inLayer_; }
  InstanceBatches& resting() { return resting_; }
  // Every frame: these over the still layer (resting too unless it joined).
  InstanceBatches& moving() { return moving_; }
  bool restingJoined() const { return rebuild_; }
  int count() const { return inLayer_.instanceCount() + resting_.instanceCount() + moving_.instanceCount(); }

 private:
  struct Record {
    uint32_t generation = 0;
    uint32_t layerEpoch = 0;
    uint64_t hash = 0;
    uint64_t layerHash = 0;
    int stable = 0;
  };

  std::vector<Record> records_;  // by handle index
  // Handle indices of this frame's casters in the layer and at rest.
  std::vector<uint32_t> inLayerIndex_, restingIndex_;
  InstanceBatches inLayer_, resting_, moving_;
  uint32_t epoch_ = 1;
  int layerCount_ = 0;
  int framesSinceBuild_ = 1 << 20;
  bool rebuild_ = false;
};

}  // namespace hd
