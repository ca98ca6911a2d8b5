#include "platform/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace hd {

bool WritePng(const std::string& path, const Image& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = path + ": no picture to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = path + ": cannot write the PNG file";
    return false;
  }
  return true;
}

namespace {

// The library reads many more formats, and its decoders of the rarer ones
// read past their buffers on damaged files (a 16-bit PGM cut short does):
// only the two formats pictures come in are handed to it.
bool IsPngOrJpeg(const std::string& path) {
  unsigned char head[8] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(head), sizeof head);
  if (in.gcount() < 3) return false;
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const bool png = in.gcount() == 8 && std::memcmp(head, kPng, 8) == 0;
  const bool jpeg = head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
  return png || jpeg;
}

}  // namespace

bool ReadImage(const std::string& path, Image& out, std::string& error) {
  if (!IsPngOrJpeg(path)) {
    error = path + ": cannot read the image (not a PNG or JPEG file)";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // A header may claim any size; the decoder would try to allocate it.
  if (stbi_info(path.c_str(), &w, &h, &channels) &&
      (w > kMaxImageSide || h > kMaxImageSide || static_cast<int64_t>(w) * h > kMaxImagePixels)) {
    error = path + ": the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than a picture may have (" +
            std::to_string(kMaxImageSide) + " on a side, " + std::to_string(kMaxImagePixels) + " in all)";
    return false;
  }
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = path + ": cannot read the image (" + (why ? why : "unknown") + ")";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace hd
