#pragma once
#include <string>
#include <vector>

#include "core/RenderRegistry.h"
#include "platform/render/Gl.h"
#include "platform/render/InstanceBatches.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ViewInfo.h"

namespace hd {

class OutlineHighlight;
class MeshRenderer;
class RenderTarget;
class SceneObject;

// The outline around outlined objects: their meshes go into a mask with the
// outline's colour and width, then a full-screen pass paints the ring of
// pixels just outside the mask. The mask ignores the scene's depth on
// purpose: an outline shows through what stands in front of it, so the
// radar can reveal pick-ups buried in tiles.
class OutlinePass {
 public:
  bool Init(std::string& error);
  // Collects the outlined meshes of this frame (before the instance upload).
  void Gather(const RenderRegistry& registry, MeshLibrary& meshes, const ViewInfo& view, RenderStats& stats);
  bool empty() const { return mask_.instanceCount() == 0; }
  InstanceBatches& batches() { return mask_; }
  // Draws the mask, then the ring into the bound frame target.
  void Draw(MeshLibrary& meshes, const TexelStore& instances, const RenderTarget& target, const ViewInfo& view,
            RenderStats& stats);

 private:
  void AddRenderer(const MeshRenderer& r, const OutlineHighlight& o, MeshLibrary& meshes, const ViewInfo& view);
  void Resize(int width, int height);

  GlProgram maskProgram_, ringProgram_;
  GLint maskViewProjection_ = -1, ringMask_ = -1, ringRadius_ = -1;
  MeshDrawUniforms maskDraw_;
  GlFramebuffer fbo_;
  GlTexture maskTexture_;
  GlRenderbuffer depth_;
  GlVertexArray emptyVao_;
  int width_ = 0, height_ = 0;
  InstanceBatches mask_;
  std::vector<const SceneObject*> walk_;
  float maxWidth_ = 0;
  float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;  // pixels the outlined meshes may cover
};

}  // namespace hd
