// Picture files the content names: read into RGBA, and a file whose header
// claims a size no texture has is refused before anything is allocated.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/render/Image.h"

namespace hd::test {
namespace {

TEST(Image, APictureIsReadAndAHugeClaimedSizeIsRefused) {
  Image image;
  std::string error;
  ASSERT_TRUE(ReadImage(HD_TESTS_DIR "/platform/render/golden_scene.png", image, error)) << error;
  EXPECT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);

  // Found by fuzzing: 17 bytes of a TGA header claiming tens of thousands of
  // pixels a side, and a 16-bit PGM cut short that the decoder reads past.
  for (const char* file : {"huge_header.tga", "short_16bit.pgm"}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(ReadImage(std::string(HD_TESTS_DIR "/platform/render/images/") + file, image, error));
    EXPECT_NE(error.find("not a PNG or JPEG file"), std::string::npos) << error;
  }
  // A PNG header that claims a picture no texture needs is not decoded.
  const std::string huge = testing::TempDir() + "hoverdig_huge.png";
  {
    const unsigned char ihdr[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0, 0, 0x13, 0x88, 0, 0, 0x13, 0x88, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    std::ofstream(huge, std::ios::binary).write(reinterpret_cast<const char*>(ihdr), sizeof ihdr);
  }
  EXPECT_FALSE(ReadImage(huge, image, error));
  EXPECT_NE(error.find("5000 x 5000 pixels, more than a picture may have"), std::string::npos) << error;
  std::remove(huge.c_str());
}

}  // namespace
}  // namespace hd::test
