#include "platform/render/ShadowMap.h"

#include <cmath>

namespace hd {
namespace {

GlTexture MakeDepthTexture(int size) {
  GlTexture t = MakeGlTexture();
  glBindTexture(GL_TEXTURE_2D, t.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
#ifdef GL_TEXTURE_BORDER_COLOR
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1, 1, 1, 1};  // outside the map: lit
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
#else
  // WebGL 2 has no border colour: outside the map reads its edge texels
  // (the box is fitted around the view, so that is only the far distance).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#endif
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  return t;
}

GlFramebuffer MakeDepthTarget(GLuint texture) {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  const GLenum none = GL_NONE;  // glDrawBuffers: the one form OpenGL ES has too
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return GlFramebuffer(fbo);
}

}  // namespace

void ShadowMap::Init(int size) {
  size_ = size;
  still_ = MakeDepthTexture(size);
  stillFbo_ = MakeDepthTarget(still_.id());
}

bool ShadowMap::Fit(const ViewInfo& view, const Vec3& lightForward, float distance) {
  // The sphere around the view's slice from the near plane out to `distance`,
  // centred on the view axis equidistant from the near and far corners.
  const float farZ = Mathf::Min(view.farPlane, distance);
  const float tanY = std::tan(view.fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float tanX = tanY * view.aspect;
  const float diag2 = tanX * tanX + tanY * tanY;
  const float n = view.nearPlane;
  const float centreZ = Mathf::Min(0.5f * (farZ + n) * (1 + diag2), farZ);
  const float radius = Mathf::Max(Vec3::Distance({tanX * farZ, tanY * farZ, farZ}, {0, 0, centreZ}),
                                  Vec3::Distance({tanX * n, tanY * n, n}, {0, 0, centreZ}));
  const Vec3 centre = view.position + view.rotation * Vec3{0, 0, centreZ};

  const Quat lightRotation =
      Quat::LookRotation(lightForward, Mathf::Abs(lightForward.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
  const Mat4 lightView = Mat4::View({}, lightRotation);
  // The box moves in steps of a fifth of the sphere; widened by a step, it
  // still holds the whole sphere wherever the camera is within the step.
  const float step = Mathf::Max(radius * 0.2f, 0.01f);
  const float boxRadius = std::ceil((radius + step) / step) * step;
  Vec3 c = lightView.TransformPoint(centre);
  c = {std::round(c.x / step) * step, std::round(c.y / step) * step, std::round(c.z / step) * step};
  const bool moved = !(c == boxCentre_) || boxRadius != boxRadius_ || !(lightForward == lightForward_);
  if (!moved) return false;
  boxCentre_ = c;
  boxRadius_ = boxRadius;
  lightForward_ = lightForward;
  // Casters well behind the sphere (toward the light) still throw shadows into it.
  const float behind = boxRadius + 40.0f;
  const Mat4 projection = Mat4::Orthographic(c.x - boxRadius, c.x + boxRadius, c.y - boxRadius, c.y + boxRadius,
                                             c.z - behind, c.z + boxRadius);
  viewProjection_ = projection * lightView;
  frustum_ = Frustum::FromViewProjection(viewProjection_);
  texelWorld_ = 2 * boxRadius / static_cast<float>(size_);
  return true;
}

Mat4 ShadowMap::textureMatrix() const {
  Mat4 bias;
  bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
  bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
  return bias * viewProjection_;
}

void ShadowMap::ClearStill() {
  glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_.id());
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  stillHoldsWorking_ = false;
}

void ShadowMap::BeginStillLayer(bool empty) {
  ClearStill();
  stillEmpty_ = empty;
}

void ShadowMap::BeginWorkingLayer() {
  if (stillEmpty_) {
    // A copy of an empty layer is a cleared map: draw in the still one's
    // texture, and the second map need not be made (16 MB) nor copied.
    if (stillHoldsWorking_) ClearStill();
    glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_.id());
    glViewport(0, 0, size_, size_);
    stillHoldsWorking_ = true;
    return;
  }
  if (!working_) {
    working_ = MakeDepthTexture(size_);
    workingFbo_ = MakeDepthTarget(working_.id());
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, workingFbo_.id());
  glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, workingFbo_.id());
  glViewport(0, 0, size_, size_);
}

GLuint ShadowMap::Texture(bool workingDrawn) {
  if (workingDrawn) return stillEmpty_ ? still_.id() : working_.id();
  // Last frame's moving casters are no part of the still layer.
  if (stillHoldsWorking_) ClearStill();
  return still_.id();
}

}  // namespace hd
