// Picture files the content names: read into RGBA, and a file whose header
// claims a size no texture has is refused before anything is allocated.
#include <gtest/gtest.h>

#include "platform/render/Image.h"

namespace hd::test {
namespace {

TEST(Image, APictureIsReadAndAHugeClaimedSizeIsRefused) {
  Image image;
  std::string error;
  ASSERT_TRUE(ReadImage(HD_TESTS_DIR "/platform/render/golden_scene.png", image, error)) << error;
  EXPECT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);

  // 17 bytes claiming tens of thousands of pixels a side (found by fuzzing).
  const std::string huge = HD_TESTS_DIR "/platform/render/images/huge_header.tga";
  EXPECT_FALSE(ReadImage(huge, image, error));
  EXPECT_NE(error.find("more than a picture may have"), std::string::npos) << error;
}

}  // namespace
}  // namespace hd::test
