/*
 * Turns names found in scene data into file paths by string work alone, without looking at the
 * disk.
 */
#include "platform/render/ContentPath.h"

namespace hd {

bool ResolveContentPath(const std::string& contentDir, std::string_view relative, std::string& out) {
  if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = relative.size();
    // Compares whole pieces between separators, so "a/../b" is refused while "a..b/c" passes.
    if (relative.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  out = contentDir.empty() ? std::string(relative) : contentDir + "/" + std::string(relative);
  return true;
}

std::string SpriteContentPath(std::string_view sprite) {
  if (sprite.empty()) return {};
  auto ends = [&](std::string_view ext) {
    // The strict comparison wants a name before the extension: ".png" alone doesn't count and
    // becomes "sprites/.png.png".
    return sprite.size() > ext.size() && sprite.substr(sprite.size() - ext.size()) == ext;
  };
  if (ends(".png") || ends(".jpg") || ends(".jpeg") || ends(".bmp") || ends(".tga")) return std::string(sprite);
  std::string path = "sprites/";
  path.append(sprite).append(".png");
  return path;
}

}  // namespace hd
