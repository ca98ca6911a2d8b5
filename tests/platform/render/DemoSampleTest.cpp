// The window front end's sample scene, loaded as the game loads scenes and
// drawn offscreen. HD_DEMO_SHOT=<file.png> keeps a full-size picture of it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "core/Log.h"
#include "core/OutlineHighlight.h"

#if HD_TEST_SCENE
#include "platform/scene/SceneManagerImpl.h"
#include "platform/ui/UiSystem.h"
#endif

namespace hd::test {
namespace {

#if HD_TEST_SCENE
TEST(DemoSample, LoadsWithoutComplaintAndDrawsEverything) {
  Log::Clear();
  World world;
  InstallUi(world);
  SceneManagerImpl scenes(HD_CONTENT_DIR, world);
  ASSERT_TRUE(scenes.LoadSceneFile(std::string(HD_CONTENT_DIR) + "/samples/demo.json"));
  const char* shot = std::getenv("HD_DEMO_SHOT");
  std::string error;
  auto frontEnd = shot ? OffscreenFrontEnd(world, 1280, 720, error) : OffscreenFrontEnd(world, 320, 180, error);
  HD_REQUIRE_GL(frontEnd, error);
  for (int frame = 0; frame < 30; ++frame) {
    frontEnd->PumpEvents();
    world.Tick(1.0f / 60);
    frontEnd->Render();
  }
  const RenderStats& s = frontEnd->lastFrameStats();
  EXPECT_EQ(s.meshRenderers, 63);  // ground, 59 tiles, the outlined tile, the machine, the orb
  EXPECT_EQ(s.visible, 63);
  const OutlineHighlight* outline = world.FindFirst<OutlineHighlight>(true);
  ASSERT_NE(outline, nullptr);
  // An outline starts switched off; the file switches this one on.
  EXPECT_TRUE(outline->enabled()) << "\"enabled\": true in the scene file did not switch the outline on";
  if (outline->enabled()) {
    EXPECT_GT(s.outlined, 0);
  }
  EXPECT_GT(s.particles, 0);
  EXPECT_GE(s.uiQuads, 3);
  EXPECT_LE(s.drawCalls, 50);
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << (Log::Lines(LogLevel::Error).empty() ? "" : Log::Lines(LogLevel::Error).back());
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
  if (shot) {
    EXPECT_TRUE(frontEnd->SaveScreenshot(shot, error)) << error;
  }
}
#endif

}  // namespace
}  // namespace hd::test
