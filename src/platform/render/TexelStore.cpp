#include "platform/render/TexelStore.h"

#include <algorithm>

namespace hd {

void TexelStore::Upload(const float* data, size_t texels) {
  if (!texture_) texture_ = MakeGlTexture();
  if (target_ == GlslTarget::WebGl2) {
    UploadRows(data, texels);
    return;
  }
#ifdef GL_TEXTURE_BUFFER
  if (!buffer_) buffer_ = MakeGlBuffer();
  const auto bytes = static_cast<GLsizeiptr>(texels * 4 * sizeof(float));
  glBindBuffer(GL_TEXTURE_BUFFER, buffer_.id());
  if (use_ == Use::Stream) {
    // A fresh allocation each frame: the driver need not wait for last frame's draws.
    glBufferData(GL_TEXTURE_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_TEXTURE_BUFFER, 0, bytes, data);
  } else {
    glBufferData(GL_TEXTURE_BUFFER, bytes, data, GL_STATIC_DRAW);
  }
  glBindTexture(GL_TEXTURE_BUFFER, texture_.id());
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer_.id());
  glBindBuffer(GL_TEXTURE_BUFFER, 0);
#endif
}

void TexelStore::UploadRows(const float* data, size_t texels) {
  const int rows = std::max(1, static_cast<int>((texels + kRowTexels - 1) / kRowTexels));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_.id());
  if (rows > rows_) {
    // Grown by doubling, so a scene that adds a few copies does not
    // reallocate every frame.
    rows_ = std::max(rows, rows_ * 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kRowTexels, rows_, 0, GL_RGBA, GL_FLOAT, nullptr);
    // Float textures are read exactly, texel by texel: no filtering, no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  const size_t full = texels / kRowTexels, rest = texels % kRowTexels;
  if (full > 0)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kRowTexels, static_cast<GLsizei>(full), GL_RGBA, GL_FLOAT, data);
  if (rest > 0)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(full), static_cast<GLsizei>(rest), 1, GL_RGBA, GL_FLOAT,
                    data + full * kRowTexels * 4);
}

void TexelStore::Bind(GLint unit) const {
  glActiveTexture(GL_TEXTURE0 + unit);
#ifdef GL_TEXTURE_BUFFER
  glBindTexture(target_ == GlslTarget::WebGl2 ? GL_TEXTURE_2D : GL_TEXTURE_BUFFER, texture_.id());
#else
  glBindTexture(GL_TEXTURE_2D, texture_.id());
#endif
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace hd
