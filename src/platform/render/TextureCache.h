#pragma once
#include <string>
#include <unordered_map>

#include "platform/render/Gl.h"

namespace hd {

// Image files by content path, read on first use and kept; a plain white
// texture stands for "none" and for files that cannot be read (one warning
// each: a missing picture leaves a tinted rectangle, nothing breaks).
class TextureCache {
 public:
  void Init(const std::string& contentDir);
  GLuint white() const { return white_.id(); }
  GLuint Get(const std::string& contentPath);

 private:
  std::string contentDir_;
  GlTexture white_;
  std::unordered_map<std::string, GlTexture> textures_;
};

}  // namespace hd
