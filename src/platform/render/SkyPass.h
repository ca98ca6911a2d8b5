#pragma once
#include <string>

#include "core/ColorRGBA.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ViewInfo.h"

namespace hd {

// The sky: a gradient from the horizon up, drawn at the far plane after the
// opaque scene so that only the pixels nothing covers are shaded.
class SkyPass {
 public:
  bool Init(std::string& error);
  void Draw(const ViewInfo& view, ColorRGBA horizon, ColorRGBA zenith, ColorRGBA below, RenderStats& stats);

 private:
  GlProgram program_;
  GlVertexArray vao_;
  GLint clipToWorld_ = -1, cameraPosition_ = -1, horizon_ = -1, zenith_ = -1, below_ = -1;
};

}  // namespace hd
