// A picture file as the texture cache reads it.
#include "FuzzSupport.h"
#include "platform/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = hd::fuzz::WriteScratch("image.png", data, size);
  hd::Image image;
  std::string error;
  if (hd::ReadImage(path, image, error) && image.width > 0 && image.height > 0) (void)image.rgba.at(image.rgba.size() - 1);
  return 0;
}
