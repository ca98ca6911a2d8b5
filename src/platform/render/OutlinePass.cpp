/*
 * Draws outlines in two steps, a mask of the outlined meshes and then a ring painted from that
 * mask. Each frame Gather walks the outlined objects, fills the instance batches and grows a
 * screen rectangle and a widest width. The batches must then be uploaded to the instance store,
 * because Draw finds its instances through their upload offsets. Draw renders the mask into its
 * own framebuffer, returns to the scene target and uses the rectangle and width to limit the ring
 * pass.
 */
#include "platform/render/OutlinePass.h"

#include <cmath>

#include "core/MeshRenderer.h"
#include "core/OutlineHighlight.h"
#include "core/SceneObject.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneMatrices.h"
#include "platform/render/Shaders.h"

namespace hd {
namespace {
constexpr float kMaxWidth = 15;  // pixels; the mask keeps width / 16 in alpha
}

bool OutlinePass::Init(std::string& error) {
  maskProgram_ = LinkProgram(shaders::kMaskVertex, shaders::kMaskFragment, error, "", shaders::kMeshFetch);
  if (!maskProgram_) return false;
  maskDraw_.Find(maskProgram_.id());
  ringProgram_ = LinkProgram(shaders::kFullScreenVertex, shaders::kOutlineFragment, error);
  if (!ringProgram_) return false;
  maskViewProjection_ = glGetUniformLocation(maskProgram_.id(), "uViewProjection");
  ringMask_ = glGetUniformLocation(ringProgram_.id(), "uMask");
  ringRadius_ = glGetUniformLocation(ringProgram_.id(), "uRadius");
  // The ring's triangle reads no vertex attributes, but core OpenGL still wants a vertex array
  // bound to draw.
  emptyVao_ = MakeGlVertexArray();
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  fbo_ = GlFramebuffer(fbo);
  return true;
}

void OutlinePass::Resize(int width, int height) {
  // The sizes start at 0, so the first Draw allocates the targets; later ones do so only when the
  // view changes size.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  maskTexture_ = MakeGlTexture();
  glBindTexture(GL_TEXTURE_2D, maskTexture_.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  depth_ = GlRenderbuffer(rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, maskTexture_.id(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
}

void OutlinePass::AddRenderer(const MeshRenderer& r, const OutlineHighlight& o, MeshLibrary& meshes,
                              const ViewInfo& view) {
  const int mesh = meshes.Find(r.mesh, r.meshFile);
  if (mesh < 0) return;
  const Mat4 model = WorldMatrix(*r.object());
  // The width is scaled to this view's pixels: 4 at scale 2 becomes 8, while 10 at scale 2 is held
  // at 15. A width of zero or less adds nothing.
  const float width = Mathf::Clamp(o.width * view.pixelScale, 0, kMaxWidth);
  if (width <= 0) return;
  mask_.Add(mesh, 0, false, model, o.color.WithAlpha(1), {width / 16.0f, 0, 0, 0});
  maxWidth_ = Mathf::Max(maxWidth_, width);

  // The screen rectangle the mesh may cover, for the ring pass's scissor.
  Vec3 centre;
  const float radius = RendererBoundingSphere(r, meshes.mesh(mesh).boundingRadius, model, centre);
  const Vec3 local = view.rotation.Inverse() * (centre - view.position);
  // A sphere that reaches the near plane or lies behind it has no usable projection, since the
  // divisions below need positive depths, so the rectangle becomes the whole view.
  if (local.z - radius <= view.nearPlane) {
    minX_ = minY_ = 0;
    maxX_ = static_cast<float>(view.width);
    maxY_ = static_cast<float>(view.height);
    return;
  }
  const float tanY = std::tan(view.fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float sy = view.height * 0.5f / tanY, sx = sy;
  // The extent is divided by the sphere's nearest depth, not its centre's, which makes it larger:
  // radius 1 at depth 5 gives 1/4 instead of 1/5.
  const float z = local.z - radius;
  const float cx = view.width * 0.5f + local.x / local.z * sx, cy = view.height * 0.5f + local.y / local.z * sy;
  const float rx = radius / z * sx, ry = radius / z * sy;
  minX_ = Mathf::Min(minX_, cx - rx);
  maxX_ = Mathf::Max(maxX_, cx + rx);
  minY_ = Mathf::Min(minY_, cy - ry);
  maxY_ = Mathf::Max(maxY_, cy + ry);
}

void OutlinePass::Gather(const RenderRegistry& registry, MeshLibrary& meshes, const ViewInfo& view,
                         RenderStats& stats) {
  mask_.Clear();
  maxWidth_ = 0;
  // An inside-out rectangle lets the first mesh set all four edges. Draw never converts these
  // infinities to int, as it returns early when no mesh was added.
  minX_ = minY_ = Mathf::Infinity;
  maxX_ = maxY_ = -Mathf::Infinity;
  for (const Ref<OutlineHighlight>& ref : registry.outlines()) {
    const OutlineHighlight* o = ref.Get();
    if (!o || !o->object()) continue;
    // The outlined object's meshes: its own and those of its children.
    walk_.clear();
    walk_.push_back(o->object());
    while (!walk_.empty()) {
      const SceneObject* at = walk_.back();
      walk_.pop_back();
      // Skipping here also leaves out the children, which are pushed only further down.
      if (!at->activeInHierarchy()) continue;
      for (const auto& c : at->components())
        if (auto* r = dynamic_cast<const MeshRenderer*>(c.get()); r && r->isActiveAndEnabled())
          AddRenderer(*r, *o, meshes, view);
      for (const SceneObject* child : at->children()) walk_.push_back(child);
    }
  }
  stats.outlined += mask_.instanceCount();
}

void OutlinePass::Draw(MeshLibrary& meshes, const TexelStore& instances, const RenderTarget& target, const ViewInfo& view,
                       RenderStats& stats) {
  if (empty()) return;
  Resize(view.width, view.height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id());
  glViewport(0, 0, width_, height_);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // With both sides drawn, winding does not matter to the mask. Culling is still off when this
  // method returns.
  glDisable(GL_CULL_FACE);
  glUseProgram(maskProgram_.id());
  glUniformMatrix4fv(maskViewProjection_, 1, GL_FALSE, view.viewProjection.m);
  meshes.Bind(instances);
  for (const InstanceBatches::Batch& b : mask_.batches()) {
    // Draw would ignore a count of zero, but the draw call would still be counted.
    if (b.data.empty()) continue;
    meshes.Draw(maskDraw_, b.mesh, b.uploadOffset, b.count());
    ++stats.drawCalls;
  }

  // The ring, only over the pixels the outlined meshes may touch.
  const int pad = static_cast<int>(std::ceil(maxWidth_)) + 1;
  // The padding leaves room for the ring outside the meshes: a widest width of 3.2 pads by 5, so a
  // left edge at 100.6 starts at pixel 95.
  const int x0 = std::max(0, static_cast<int>(std::floor(minX_)) - pad);
  const int y0 = std::max(0, static_cast<int>(std::floor(minY_)) - pad);
  const int x1 = std::min(view.width, static_cast<int>(std::ceil(maxX_)) + pad);
  const int y1 = std::min(view.height, static_cast<int>(std::ceil(maxY_)) + pad);
  target.BindScene();
  // Nothing of the rectangle is on screen, and glScissor rejects negative sizes. The scene target
  // is already bound again by now.
  if (x1 <= x0 || y1 <= y0) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(ringProgram_.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, maskTexture_.id());
  glUniform1i(ringMask_, 0);
  // One radius serves all outlines, the widest rounded up; each mesh's own width is in the mask.
  glUniform1i(ringRadius_, static_cast<int>(std::ceil(maxWidth_)));
  glBindVertexArray(emptyVao_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  // The scissor would also clip the next frame's glClear of the mask, so it must not stay on.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace hd
