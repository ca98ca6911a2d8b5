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
// PNG, JPEG and the other formats stb_image reads; any is turned to RGBA.
bool ReadImage(const std::string& path, Image& out, std::string& error);

}  // namespace hd
