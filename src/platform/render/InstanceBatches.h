#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Gl.h"
#include "platform/render/Mat4.h"
#include "core/ColorRGBA.h"

namespace hd {

// Instances grouped by what a draw call shares (mesh, texture, winding).
// Storage is kept from frame to frame: a steady scene allocates nothing.
class InstanceBatches {
 public:
  struct Batch {
    int mesh = 0;
    GLuint texture = 0;
    bool mirrored = false;   // negative scale: the winding flips
    std::vector<float> data;  // MeshLibrary::kInstanceFloats per instance
    size_t uploadOffset = 0;  // bytes into the frame's instance buffer
    int count() const;
  };

  void Clear();
  void Add(int mesh, GLuint texture, bool mirrored, const Mat4& model, const ColorRGBA& color,
           const ColorRGBA& emission);
  const std::vector<Batch>& batches() const { return batches_; }
  std::vector<Batch>& batches() { return batches_; }
  int instanceCount() const { return instances_; }
  // Appends every batch to `out`, noting each one's byte offset.
  void AppendTo(std::vector<float>& out);

 private:
  std::vector<Batch> batches_;
  std::unordered_map<uint64_t, size_t> index_;
  int instances_ = 0;
};

// The instance floats of one renderer: three model rows, colour, emission.
void WriteInstance(float* out, const Mat4& model, const ColorRGBA& color, const ColorRGBA& emission);

}  // namespace hd
