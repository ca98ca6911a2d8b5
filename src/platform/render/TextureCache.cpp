#include "platform/render/TextureCache.h"

#include "core/Excerpt.h"
#include "core/Log.h"
#include "platform/render/ContentPath.h"
#include "platform/render/Image.h"

namespace hd {
namespace {

GlTexture Upload(int w, int h, const uint8_t* rgba) {
  GlTexture t = MakeGlTexture();
  glBindTexture(GL_TEXTURE_2D, t.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

void TextureCache::Init(const std::string& contentDir) {
  contentDir_ = contentDir;
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = Upload(1, 1, white);
}

GLuint TextureCache::Get(const std::string& contentPath) {
  if (contentPath.empty()) return white_.id();
  auto it = textures_.find(contentPath);
  if (it != textures_.end()) return it->second ? it->second.id() : white_.id();
  std::string path, error;
  Image image;
  GlTexture texture;
  if (!ResolveContentPath(contentDir_, contentPath, path))
    Log::Warning("texture " + QuotedExcerpt(contentPath) + " is not a path inside the content folder");
  else if (!ReadImage(path, image, error))
    Log::Warning(error);
  else
    texture = Upload(image.width, image.height, image.rgba.data());
  const GLuint id = texture ? texture.id() : white_.id();
  textures_.emplace(contentPath, std::move(texture));
  return id;
}

}  // namespace hd
