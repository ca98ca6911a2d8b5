/*
 * Groups instances by mesh, texture and winding, then joins the groups into one float array. Add
 * finds or opens a batch through the index, and AppendTo lays the batches end to end. Clear
 * empties the data but keeps the batches, so the positions held in the index stay right.
 */
#include "platform/render/InstanceBatches.h"

#include "platform/render/MeshLibrary.h"

namespace hd {

int InstanceBatches::Batch::count() const { return static_cast<int>(data.size() / MeshLibrary::kInstanceFloats); }

void InstanceBatches::Clear() {
  for (Batch& b : batches_) b.data.clear();
  instances_ = 0;
}

// Writes 20 floats. The bottom row is left out, so the model must be affine.
void WriteInstance(float* out, const Mat4& m, const ColorRGBA& c, const ColorRGBA& e) {
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) *out++ = m.At(row, col);
  *out++ = c.r;
  *out++ = c.g;
  *out++ = c.b;
  *out++ = c.a;
  *out++ = e.r;
  *out++ = e.g;
  *out++ = e.b;
  *out++ = e.a;
}

void InstanceBatches::Add(int mesh, GLuint texture, bool mirrored, const Mat4& model, const ColorRGBA& color,
                          const ColorRGBA& emission) {
  // Texture 2, mesh 3, mirrored gives 0x200000007. The mesh must not be negative, or its sign bits
  // would run into the texture.
  const uint64_t key = (static_cast<uint64_t>(texture) << 32) | (static_cast<uint64_t>(mesh) << 1) |
                       (mirrored ? 1u : 0u);
  auto it = index_.find(key);
  size_t i;
  if (it == index_.end()) {
    i = batches_.size();
    index_.emplace(key, i);
    Batch b;
    b.mesh = mesh;
    b.texture = texture;
    b.mirrored = mirrored;
    batches_.push_back(std::move(b));
  } else {
    i = it->second;
  }
  std::vector<float>& d = batches_[i].data;
  const size_t at = d.size();
  d.resize(at + MeshLibrary::kInstanceFloats);
  WriteInstance(d.data() + at, model, color, emission);
  ++instances_;
}

void InstanceBatches::AppendTo(std::vector<float>& out) {
  for (Batch& b : batches_) {
    // Taken before the insert, so it also counts what `out` already held.
    b.uploadOffset = out.size() * sizeof(float);
    out.insert(out.end(), b.data.begin(), b.data.end());
  }
}

}  // namespace hd
