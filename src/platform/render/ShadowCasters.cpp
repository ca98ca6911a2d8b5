/*
 * Hashes each caster's mesh and pose and compares it with earlier frames to sort it into one of
 * three batches. A frame runs BeginFrame, Add per caster, then Finish, which may admit resting
 * casters by stamping their records with a new epoch.
 */
#include "platform/render/ShadowCasters.h"

#include <cstring>

namespace hd {
namespace {

uint64_t HashPose(int mesh, bool mirrored, const Mat4& m) {
  uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(mesh) ^ (mirrored ? 0x9e3779b97f4a7c15ull : 0);
  for (int i = 0; i < 16; ++i) {
    if (i % 4 == 3) continue;  // the last row is always 0 0 0 1
    uint32_t bits;
    // Hashes the exact bits, so even the smallest change of pose counts as movement.
    std::memcpy(&bits, &m.m[i], sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  }
  return h;
}

}  // namespace

void ShadowCasters::BeginFrame() {
  inLayer_.Clear();
  resting_.Clear();
  moving_.Clear();
  inLayerIndex_.clear();
  restingIndex_.clear();
  rebuild_ = false;
}

void ShadowCasters::Add(Handle renderer, int mesh, bool mirrored, const Mat4& model) {
  if (renderer.index >= records_.size()) records_.resize(renderer.index + 1024);
  Record& r = records_[renderer.index];
  const uint64_t hash = HashPose(mesh, mirrored, model);
  // A different generation means the slot now belongs to another renderer, so its history starts
  // over.
  if (r.generation != renderer.generation) r = Record{renderer.generation, 0, hash, 0, 0};
  if (r.hash == hash) {
    if (r.stable < kSettleFrames) ++r.stable;
  } else {
    r.hash = hash;
    r.stable = 0;
  }
  if (r.layerEpoch == epoch_ && r.layerHash == hash) {
    inLayer_.Add(mesh, 0, mirrored, model, {}, {});
    inLayerIndex_.push_back(renderer.index);
  } else if (r.stable >= kSettleFrames) {
    resting_.Add(mesh, 0, mirrored, model, {}, {});
    restingIndex_.push_back(renderer.index);
  } else {
    moving_.Add(mesh, 0, mirrored, model, {}, {});
  }
}

bool ShadowCasters::Finish(bool boxMoved) {
  ++framesSinceBuild_;
  // Fewer matches than the layer was built with means a caster in it moved or went.
  const bool stale = inLayer_.instanceCount() < layerCount_;
  const int resting = resting_.instanceCount();
  // Three resting casters wait 30 frames since the last build; 64 wait only 6.
  rebuild_ = boxMoved || (stale && framesSinceBuild_ >= kStaleFrames) ||
             (resting > 0 && framesSinceBuild_ >= kJoinFrames) || (resting >= 64 && framesSinceBuild_ >= kStaleFrames);
  if (!rebuild_) return false;
  // The new layer: what was in it and is still there, plus the resting ones.
  ++epoch_;
  // Casters not stamped with the new epoch drop out of the layer.
  for (uint32_t i : inLayerIndex_) records_[i].layerEpoch = epoch_;
  for (uint32_t i : restingIndex_) {
    records_[i].layerEpoch = epoch_;
    records_[i].layerHash = records_[i].hash;
  }
  layerCount_ = inLayer_.instanceCount() + resting;
  framesSinceBuild_ = 0;
  return true;
}

}  // namespace hd
