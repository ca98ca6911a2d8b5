#include "platform/render/EdgeSmoothing.h"

#include "platform/render/RenderTarget.h"
#include "platform/render/Shaders.h"

namespace hd {

bool EdgeSmoothing::Init(std::string& error) {
  flat_ = LinkProgram(shaders::kFullScreenVertex, shaders::kSmoothFragment, error, "#define FLAT_PASS\n");
  if (!flat_) return false;
  program_ = LinkProgram(shaders::kFullScreenVertex, shaders::kSmoothFragment, error);
  if (!program_) return false;
  scene_ = glGetUniformLocation(program_.id(), "uScene");
  texel_ = glGetUniformLocation(program_.id(), "uTexel");
  flatScene_ = glGetUniformLocation(flat_.id(), "uScene");
  vao_ = MakeGlVertexArray();
  return true;
}

void EdgeSmoothing::Draw(const RenderTarget& target, RenderStats& stats) {
  target.BindOutput();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target.sceneTexture());
  glBindVertexArray(vao_.id());
  // Two passes, the same picture as one: a software rasteriser runs both
  // sides of a branch for every pixel, so the flat pixels are written
  // first and marked in the stencil (the scene's clear left it 0), and the
  // smoothing runs only where none is marked.
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glUseProgram(flat_.id());
  glUniform1i(flatScene_, 0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glUseProgram(program_.id());
  glUniform1i(scene_, 0);
  glUniform2f(texel_, 1.0f / static_cast<float>(target.width()), 1.0f / static_cast<float>(target.height()));
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_STENCIL_TEST);
  stats.drawCalls += 2;
}

}  // namespace hd
