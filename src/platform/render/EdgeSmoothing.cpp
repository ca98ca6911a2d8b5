#include "platform/render/EdgeSmoothing.h"

#include "platform/render/RenderTarget.h"
#include "platform/render/Shaders.h"

namespace hd {

bool EdgeSmoothing::Init(std::string& error) {
  program_ = LinkProgram(shaders::kFullScreenVertex, shaders::kSmoothFragment, error);
  if (!program_) return false;
  scene_ = glGetUniformLocation(program_.id(), "uScene");
  texel_ = glGetUniformLocation(program_.id(), "uTexel");
  vao_ = MakeGlVertexArray();
  return true;
}

void EdgeSmoothing::Draw(const RenderTarget& target, RenderStats& stats) {
  target.BindOutput();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target.sceneTexture());
  glUniform1i(scene_, 0);
  glUniform2f(texel_, 1.0f / static_cast<float>(target.width()), 1.0f / static_cast<float>(target.height()));
  glBindVertexArray(vao_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

}  // namespace hd
