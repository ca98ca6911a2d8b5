#pragma once
#include "platform/render/Gl.h"
#include "platform/render/Mat4.h"
#include "platform/render/ViewInfo.h"

namespace hd {

// One directional light's depth map over the part of the view nearest the
// camera, in two layers: the still casters, drawn only when they or the
// light's box change, and a working copy that gets the moving casters on
// top each frame. The box is a sphere around that part of the view, widened
// by a margin and moved in steps of that margin, so it stays put while the
// camera drifts within it and the still layer can be kept.
class ShadowMap {
 public:
  void Init(int size);
  int size() const { return size_; }

  // True when the box moved (or the light turned): the still layer is stale.
  bool Fit(const ViewInfo& view, const Vec3& lightForward, float distance);
  const Mat4& viewProjection() const { return viewProjection_; }
  // World to shadow-map texture space (xy 0..1, z the depth to compare).
  Mat4 textureMatrix() const;
  const Frustum& frustum() const { return frustum_; }
  float texelWorldSize() const { return texelWorld_; }

  // Clears the still layer and binds it for drawing; `empty` when nothing
  // will be drawn in it.
  void BeginStillLayer(bool empty);
  // Copies the still layer into the working one and binds that for drawing.
  void BeginWorkingLayer();
  // The map to sample: the working one if it was drawn this frame. Binds
  // another framebuffer when it has to clear one.
  GLuint Texture(bool workingDrawn);

 private:
  void ClearStill();

  // The working map is made when the still layer first holds something;
  // until then the working layer is drawn in the still layer's texture.
  GlTexture still_, working_;
  GlFramebuffer stillFbo_, workingFbo_;
  bool stillEmpty_ = true;
  bool stillHoldsWorking_ = false;  // the still texture has a working layer drawn in it
  int size_ = 0;
  Mat4 viewProjection_;
  Frustum frustum_;
  float texelWorld_ = 0;
  Vec3 boxCentre_{Mathf::Infinity, 0, 0};  // light space, on the margin grid
  float boxRadius_ = 0;
  Vec3 lightForward_;
};

}  // namespace hd
