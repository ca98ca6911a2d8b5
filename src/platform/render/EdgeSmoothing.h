#pragma once
#include <string>

#include "platform/render/Gl.h"
#include "platform/render/RenderStats.h"

namespace hd {

class RenderTarget;

// Softens the stair steps along edges of the finished scene, copying it into
// the target's output buffer. Far cheaper than multisampling on a software
// rasteriser: full-screen passes that the rasteriser's threads share.
class EdgeSmoothing {
 public:
  bool Init(std::string& error);
  void Draw(const RenderTarget& target, RenderStats& stats);

 private:
  GlProgram flat_, program_;
  GlVertexArray vao_;
  GLint scene_ = -1, texel_ = -1, flatScene_ = -1;
};

}  // namespace hd
