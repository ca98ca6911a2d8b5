#pragma once
#include <cstddef>

#include "platform/render/Gl.h"
#include "platform/render/GlslTarget.h"

namespace hd {

// A list of RGBA float texels that shaders read by index with FetchTexel
// (see GlslPreamble): the meshes' vertices and each frame's instances. On
// the desktop it is a buffer texture; GLSL ES has none, so there it is a
// 2D float texture of kRowTexels a row, texel i at (i % kRowTexels,
// i / kRowTexels). No GL call is made before the first Upload.
class TexelStore {
 public:
  static constexpr int kRowBits = 10;
  static constexpr int kRowTexels = 1 << kRowBits;
  enum class Use { Static, Stream };

  explicit TexelStore(Use use, GlslTarget target = kGlslTarget) : use_(use), target_(target) {}

  // Replaces the contents with `texels` texels, four floats each.
  void Upload(const float* data, size_t texels);
  // Binds the store to texture unit `unit` (and leaves unit 0 active).
  void Bind(GLint unit) const;

 private:
  void UploadRows(const float* data, size_t texels);

  [[maybe_unused]] Use use_;  // only the desktop's buffer takes a hint
  GlslTarget target_;
  GlBuffer buffer_;  // the desktop's storage
  GlTexture texture_;
  int rows_ = 0;  // rows allocated, GLSL ES
};

}  // namespace hd
