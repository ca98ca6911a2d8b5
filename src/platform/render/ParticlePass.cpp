/*
 * Turns the particles of the registered effects into one sorted instance buffer and draws it with
 * a single call. Init builds the program, the corner buffer and the vertex array, and has to
 * succeed before Draw. Draw gathers the visible particles as floats, sorts small depth entries
 * rather than the floats themselves, then copies the floats in that order and uploads them. The
 * vectors are members so their capacity carries over between frames.
 */
#include "platform/render/ParticlePass.h"

#include <algorithm>

#include "core/ParticleEffect.h"
#include "platform/render/Shaders.h"

namespace hd {
namespace {
constexpr size_t kFloats = 8;  // position, size, colour
}

bool ParticlePass::Init(std::string& error) {
  program_ = LinkProgram(shaders::kParticleVertex, shaders::kParticleFragment, error);
  if (!program_) return false;
  viewProjection_ = glGetUniformLocation(program_.id(), "uViewProjection");
  right_ = glGetUniformLocation(program_.id(), "uCameraRight");
  up_ = glGetUniformLocation(program_.id(), "uCameraUp");
  vao_ = MakeGlVertexArray();
  corners_ = MakeGlBuffer();
  instances_ = MakeGlBuffer();
  glBindVertexArray(vao_.id());
  // A triangle strip: the second and third corners belong to both triangles of the quad.
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, corners_.id());
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  const GLsizei stride = kFloats * sizeof(float);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  // Attributes 1 and 2 advance once per instance; without the divisor each corner would read
  // another particle's data.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  return true;
}

void ParticlePass::Draw(const RenderRegistry& registry, const ViewInfo& view, RenderStats& stats) {
  gathered_.clear();
  order_.clear();
  const Vec3 forward = view.rotation * Vec3::Forward();
  for (const Ref<ParticleEffect>& ref : registry.particleEffects()) {
    const ParticleEffect* effect = ref.Get();
    if (!effect) continue;
    for (const Particle& p : effect->particles()) {
      // Fading over the last third of a life keeps particles from popping out.
      const float left = p.lifetime > 0 ? 1.0f - p.age / p.lifetime : 0.0f;
      // With a lifetime of 3 and an age of 2.5, left is 1/6 and fade 0.5; up to age 2 the clamp
      // holds it at 1.
      const float fade = Mathf::Clamp01(left * 3.0f);
      if (fade <= 0.0f || p.size <= 0.0f) continue;
      if (!view.frustum.IntersectsSphere(p.position, p.size)) continue;
      // The index is an offset in floats, not a particle number: the third particle kept gets 16.
      order_.push_back({Vec3::Dot(p.position - view.position, forward), static_cast<uint32_t>(gathered_.size())});
      gathered_.insert(gathered_.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g,
                                         p.color.b, p.color.a * fade});
    }
  }
  if (order_.empty()) return;
  // Farthest first, as alpha blending depends on the order and no depth is written to sort it out.
  std::sort(order_.begin(), order_.end(), [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
  upload_.resize(gathered_.size());
  float* out = upload_.data();
  for (const Sorted& s : order_) {
    std::copy_n(gathered_.data() + s.index, kFloats, out);
    out += kFloats;
  }

  glUseProgram(program_.id());
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, view.viewProjection.m);
  const Vec3 right = view.rotation * Vec3::Right(), up = view.rotation * Vec3::Up();
  glUniform3f(right_, right.x, right.y, right.z);
  glUniform3f(up_, up.x, up.y, up.z);
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(float)), upload_.data(),
               GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Particles still test against the scene's depth if the caller enabled that, but don't hide one
  // another. The mask must go back on afterwards, since it also governs depth clears.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(order_.size()));
  ++stats.drawCalls;
  stats.particles += static_cast<int>(order_.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace hd
