#pragma once
#include <string>
#include <vector>

#include "core/RenderRegistry.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ViewInfo.h"

namespace hd {

// Every live particle as a camera-facing soft quad, blended back to front
// in one instanced draw.
class ParticlePass {
 public:
  bool Init(std::string& error);
  void Draw(const RenderRegistry& registry, const ViewInfo& view, RenderStats& stats);

 private:
  struct Sorted {
    float depth;
    uint32_t index;
  };
  GlProgram program_;
  GlVertexArray vao_;
  GlBuffer corners_, instances_;
  GLint viewProjection_ = -1, right_ = -1, up_ = -1;
  std::vector<float> gathered_, upload_;
  std::vector<Sorted> order_;
};

}  // namespace hd
