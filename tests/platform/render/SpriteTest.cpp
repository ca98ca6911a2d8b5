// The UI's pictures: the sprite loader finds a picture in the content folder
// or among those the build made from SVG, names a file it cannot use once,
// and a nine-sliced image keeps its corners whatever its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "core/Log.h"
#include "core/RectTransform.h"
#include "core/UiCanvas.h"
#include "core/UiImage.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/UiSystem.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

size_t WarningsNaming(const std::string& name) {
  size_t n = 0;
  for (const std::string& line : Log::Lines(LogLevel::Warning))
    if (line.find(name) != std::string::npos) ++n;
  return n;
}

TEST(SpriteLoader, FindsMadePicturesAndNamesEachBadFileOnce) {
  World world;
  std::string error;
  auto frontEnd = OffscreenFrontEnd(world, 64, 64, error);  // for its GL context
  HD_REQUIRE_GL(frontEnd, error);
  const fs::path content = fs::path(::testing::TempDir()) / "sprite-loader-content";
  fs::create_directories(content / "sprites");
  std::ofstream(content / "sprites" / "broken.png") << "not a picture";

  Log::SetEcho(false);
  Log::Clear();
  TextureCache cache;
  cache.Init(content.string(), HD_GENERATED_DIR);
  // Not in the content folder: the build's own picture, at its own size.
  const TextureInfo panel = cache.Lookup("sprites/ui/panel.png");
  EXPECT_NE(panel.id, cache.white());
  EXPECT_EQ(panel.width, 96);
  EXPECT_EQ(panel.height, 96);

  const struct {
    std::string path;
  } bad[] = {{"sprites/ui/no_such_icon.png"}, {"sprites/broken.png"}, {"../outside.png"}};
  for (const auto& b : bad) {
    for (int ask = 0; ask < 3; ++ask) EXPECT_EQ(cache.Get(b.path), cache.white()) << b.path;
    EXPECT_EQ(WarningsNaming("\"" + b.path + "\""), 1u) << b.path;
  }
  EXPECT_EQ(Log::Count(LogLevel::Warning), 3u);
  Log::SetEcho(true);
}

// Two panels of one picture, a small and a large one, each nine-sliced with
// 32-pixel corners (the large one by the picture's own border), and a large
// one simply stretched: the sliced corners match pixel for pixel, the
// stretched one's do not.
TEST(SpriteLoader, SlicedPanelsKeepTheirCornersAtAnySize) {
  World world;
  InstallUi(world);
  SceneObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<UiCanvas>()->scaleMode = UiScaleMode::ConstantPixelSize;
  struct Panel {
    Vec2 at, size;
    float border;
  };
  // The large one's border is the picture's own (sprites/slices.txt); the last is never sliced.
  const Panel panels[] = {{{20, 20}, {100, 80}, 32}, {{140, 20}, {220, 180}, 0}, {{20, 220}, {220, 180}, -1}};
  for (const Panel& p : panels) {
    SceneObject* o = world.CreateObject("Panel", canvas);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->pivot = {0, 0};
    rect->anchoredPosition = p.at;
    rect->sizeDelta = p.size;
    auto* image = o->AddComponent<UiImage>();
    image->sprite = "ui/panel";
    image->sliceBorder = p.border;
  }
  std::string error;
  auto frontEnd = OffscreenFrontEnd(world, 400, 420, error);
  HD_REQUIRE_GL(frontEnd, error);
  world.Tick(1.0f / 60);
  frontEnd->Render();
  const Image frame = frontEnd->ReadFrame();

  // The lower-left 32 x 32 corner of a panel placed at (x, y) from the bottom left.
  auto corner = [&](Vec2 at) {
    std::vector<uint8_t> out;
    for (int y = 0; y < 32; ++y) {
      const int row = frame.height - 1 - (static_cast<int>(at.y) + y);
      const size_t start = (static_cast<size_t>(row) * frame.width + static_cast<size_t>(at.x)) * 4;
      out.insert(out.end(), frame.rgba.begin() + start, frame.rgba.begin() + start + 32 * 4);
    }
    return out;
  };
  auto difference = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return d / static_cast<double>(a.size());
  };
  const auto small = corner(panels[0].at), large = corner(panels[1].at), stretched = corner(panels[2].at);
  EXPECT_LT(difference(small, large), 1.0);
  EXPECT_GT(difference(small, stretched), 4.0);
}

}  // namespace
}  // namespace hd::test
