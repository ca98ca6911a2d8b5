#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hd {

// An 8-bit RGBA picture, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

bool WritePng(const std::string& path, const Image& image, std::string& error);
// The largest picture read: far beyond any texture of the game, and a
// bound on what a damaged file can make the reader allocate.
constexpr int kMaxImageSide = 8192;
constexpr int64_t kMaxImagePixels = 4096 * 4096;

// PNG and JPEG, turned to RGBA; other formats are refused.
bool ReadImage(const std::string& path, Image& out, std::string& error);

}  // namespace hd
