/*
 * Turns image files into mipmapped textures and remembers the result by content path, failures
 * included. Lookup resolves a path, reads the file and uploads it the first time, and later calls
 * are answered from the map. Init has to run first with a GL context current, since it makes the
 * white texture that Lookup falls back on. The border list is separate state, read once by
 * SliceBorder.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/Log.h"
#include "platform/render/ContentPath.h"
#include "platform/render/Image.h"

namespace hd {
namespace {

// The next smaller level of a mip chain: each texel the mean of the 2 x 2
// below it (the last row or column doubled where a size is odd).
void HalveInto(int w, int h, const uint8_t* from, std::vector<uint8_t>& to, int& nw, int& nh) {
  nw = std::max(1, w / 2);
  nh = std::max(1, h / 2);
  to.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
  for (int y = 0; y < nh; ++y) {
    // The clamp matters only at height 1, where both rows are row 0; for larger heights 2 * y + 1
    // stays within the picture. Columns work the same way.
    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
    for (int x = 0; x < nw; ++x) {
      const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) {
          return from[(static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 4 +
                      static_cast<size_t>(c)];
        };
        // Adding 2 rounds to nearest: a sum of 10 gives 3, and the largest sum, 1020, gives 255.
        const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
        to[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)] =
            static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
}

GlTexture Upload(int w, int h, const uint8_t* rgba) {
  GlTexture t = MakeGlTexture();
  glBindTexture(GL_TEXTURE_2D, t.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The smaller levels made here rather than by glGenerateMipmap: on the
  // software rasteriser that compiles a drawing pipeline at start, the
  // largest part of the time to the first frame.
  std::vector<uint8_t> a, b;
  const uint8_t* level = rgba;
  // Runs until both sides are 1, as the mipmap filter set below needs a complete chain. A 4 x 2
  // picture gets levels of 2 x 1 and 1 x 1.
  for (int i = 1; w > 1 || h > 1; ++i) {
    int nw = 0, nh = 0;
    HalveInto(w, h, level, a, nw, nh);
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, a.data());
    // The level just made moves to b, where the next round reads it while writing into a; without
    // the swap HalveInto would overwrite its own source.
    std::swap(a, b);
    level = b.data();
    w = nw;
    h = nh;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

void TextureCache::Init(const std::string& contentDir, const std::string& generatedDir) {
  contentDir_ = contentDir;
  generatedDir_ = generatedDir;
  const uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture_ = Upload(1, 1, white);
  white_ = {whiteTexture_.id(), 1, 1};
}

// The reference stays good as the map grows, because rehashing an unordered_map does not move its
// elements and none are erased here.
const TextureInfo& TextureCache::Lookup(const std::string& contentPath) {
  if (contentPath.empty()) return white_;
  auto it = textures_.find(contentPath);
  // An entry without a texture records an earlier failure, so the disk is not tried again and the
  // warning is not repeated.
  if (it != textures_.end()) return it->second.texture ? it->second.info : white_;
  Entry entry;
  std::string path, error;
  if (!ResolveContentPath(contentDir_, contentPath, path)) {
    Log::Warning("texture \"" + contentPath + "\" is not a path inside the content folder");
  } else {
    std::error_code ec;
    std::string made;
    // Passing ec makes exists report a file system error as false instead of throwing.
    if (!std::filesystem::exists(path, ec) && !generatedDir_.empty() &&
        ResolveContentPath(generatedDir_, contentPath, made) && std::filesystem::exists(made, ec))
      path = made;
    Image image;
    if (!std::filesystem::exists(path, ec)) {
      Log::Warning("texture \"" + contentPath + "\" was not found (looked in " + contentDir_ +
                   (generatedDir_.empty() ? "" : " and " + generatedDir_) + ")");
    } else if (!ReadImage(path, image, error)) {
      Log::Warning("texture \"" + contentPath + "\": " + error);
    } else {
      entry.texture = Upload(image.width, image.height, image.rgba.data());
      entry.info = {entry.texture.id(), image.width, image.height};
    }
  }
  // Stored on failure as well, which is what makes the next lookup of this path quick and silent.
  auto placed = textures_.emplace(contentPath, std::move(entry)).first;
  return placed->second.texture ? placed->second.info : white_;
}

float TextureCache::SliceBorder(const std::string& sprite) {
  if (!slicesRead_) {
    // Set before reading, so a missing list is not looked for on each call.
    slicesRead_ = true;
    const std::string path = contentDir_ + "/sprites/slices.txt";
    std::ifstream in(path);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
      if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
      std::istringstream words(line);
      std::string name;
      float border = 0;
      if (!(words >> name)) continue;
      if (!(words >> border) || border <= 0) {
        Log::Warning(path + ":" + std::to_string(lineNo) + ": expected a sprite name and a border above 0");
        continue;
      }
      slices_[name] = border;
    }
  }
  auto it = slices_.find(sprite);
  return it == slices_.end() ? 0.0f : it->second;
}

}  // namespace hd
