#pragma once
#include <string>
#include <unordered_map>

#include "platform/render/Gl.h"

namespace hd {

// A texture and the size of the picture it was made from (1 x 1 for none).
struct TextureInfo {
  GLuint id = 0;
  int width = 1, height = 1;
};

// Image files by content path, read on first use and kept; a plain white
// texture stands for "none" and for files that cannot be read (one warning
// each, naming the file as scene data gives it: a missing picture leaves a
// tinted rectangle, nothing breaks). A path is looked for in the content
// folder first, then in the folder of pictures made at build time (the UI's
// sprites, drawn as SVG and turned into PNG files by the build).
class TextureCache {
 public:
  void Init(const std::string& contentDir, const std::string& generatedDir = {});
  GLuint white() const { return white_.id; }
  GLuint Get(const std::string& contentPath) { return Lookup(contentPath).id; }
  const TextureInfo& Lookup(const std::string& contentPath);
  // The nine-slice border (picture pixels) that sprites/slices.txt gives a
  // sprite name ("ui/panel"); 0 for pictures without one. The list is read
  // on first use; a line that does not read is warned about once.
  float SliceBorder(const std::string& sprite);

 private:
  struct Entry {
    GlTexture texture;
    TextureInfo info;
  };
  std::string contentDir_, generatedDir_;
  GlTexture whiteTexture_;
  TextureInfo white_;
  std::unordered_map<std::string, Entry> textures_;
  std::unordered_map<std::string, float> slices_;
  bool slicesRead_ = false;
};

}  // namespace hd
