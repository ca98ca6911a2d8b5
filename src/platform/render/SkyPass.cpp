/*
 * Fills the pixels the scene left uncovered with a sky gradient. Init links the program and looks
 * up its uniforms; Draw, which needs Init to have succeeded, passes in the inverse view-projection
 * and the colours and draws one triangle.
 */
#include "platform/render/SkyPass.h"

#include "platform/render/Shaders.h"

namespace hd {

bool SkyPass::Init(std::string& error) {
  program_ = LinkProgram(shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!program_) return false;
  clipToWorld_ = glGetUniformLocation(program_.id(), "uClipToWorld");
  cameraPosition_ = glGetUniformLocation(program_.id(), "uCameraPosition");
  horizon_ = glGetUniformLocation(program_.id(), "uHorizonColor");
  zenith_ = glGetUniformLocation(program_.id(), "uZenithColor");
  below_ = glGetUniformLocation(program_.id(), "uBelowColor");
  vao_ = MakeGlVertexArray();
  return true;
}

void SkyPass::Draw(const ViewInfo& view, ColorRGBA horizon, ColorRGBA zenith, ColorRGBA below, RenderStats& stats) {
  glEnable(GL_DEPTH_TEST);
  // The far plane has depth 1, the same as a depth buffer cleared to the usual 1, so GL_LESS would
  // reject the sky there.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_.id());
  const Mat4 clipToWorld = view.viewProjection.Inverse();
  glUniformMatrix4fv(clipToWorld_, 1, GL_FALSE, clipToWorld.m);
  glUniform3f(cameraPosition_, view.position.x, view.position.y, view.position.z);
  glUniform3f(horizon_, horizon.r, horizon.g, horizon.b);
  glUniform3f(zenith_, zenith.r, zenith.g, zenith.b);
  glUniform3f(below_, below.r, below.g, below.b);
  // No attributes are set up in this array, but a core profile will not draw without one bound.
  glBindVertexArray(vao_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

}  // namespace hd
