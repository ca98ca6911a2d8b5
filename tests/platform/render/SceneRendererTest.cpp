// What a frame draws: renderers batched into few draw calls, culled by the
// view, switched off and swapped materials honoured, and a shadow map that
// keeps still casters yet follows the ones that move and the ones that go.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/Image.h"
#include "platform/render/ShadowCasters.h"

namespace hd::test {
namespace {

class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MaterialLibrary& lib = MaterialLibrary::Of(world);
    for (int i = 0; i < 3; ++i) lib.Add(Material("M" + std::to_string(i), {0.3f * i, 0.5f, 0.8f, 1}));
    AddCamera(world, {0, 12, -14}, {40, 0, 0});
    SceneObject* sun = world.CreateObject("Sun");
    sun->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->castShadows = true;
    frontEnd = OffscreenFrontEnd(world, 160, 120, error);
  }
  const RenderStats& Frame() {
    frontEnd->PumpEvents();
    world.Tick(1.0f / 60);
    frontEnd->Render();
    return frontEnd->lastFrameStats();
  }
  // How many colour values of this frame stand apart from the same scene
  // drawn from scratch by a new front end.
  size_t ApartFromAFreshDrawing() {
    const Image kept = frontEnd->ReadFrame();
    frontEnd.reset();
    frontEnd = OffscreenFrontEnd(world, 160, 120, error);
    EXPECT_TRUE(frontEnd) << error;
    if (!frontEnd) return kept.rgba.size();
    Frame();
    const Image fresh = frontEnd->ReadFrame();
    EXPECT_EQ(kept.rgba.size(), fresh.rgba.size());
    size_t differ = 0;
    for (size_t i = 0; i < kept.rgba.size() && i < fresh.rgba.size(); ++i)
      if (std::abs(static_cast<int>(kept.rgba[i]) - static_cast<int>(fresh.rgba[i])) > 8) ++differ;
    return differ;
  }

  World world;
  std::string error;
  std::unique_ptr<WindowFrontEnd> frontEnd;
};

TEST_F(SceneRendererTest, ManyRenderersDrawInAFewBatchesAndOnlyWhatIsInView) {
  HD_REQUIRE_GL(frontEnd, error);
  // 300 boxes in three materials in view, 30 spheres, and 50 boxes behind the camera.
  for (int i = 0; i < 300; ++i)
    AddMesh(world, MeshKind::Box, {static_cast<float>(i % 20) - 10, 0.5f, static_cast<float>(i / 20)},
            "M" + std::to_string(i % 3));
  for (int i = 0; i < 30; ++i) AddMesh(world, MeshKind::Sphere, {static_cast<float>(i) - 15, 2, 4}, "M1");
  for (int i = 0; i < 50; ++i) AddMesh(world, MeshKind::Box, {static_cast<float>(i) - 25, 0.5f, -40}, "M0");

  const RenderStats& s = Frame();
  EXPECT_EQ(s.meshRenderers, 380);
  EXPECT_EQ(s.visible, 330);
  // Colours travel with the instances: materials do not split batches.
  EXPECT_LE(s.drawCalls, 8);

  // Switched-off renderers and objects are not drawn.
  std::vector<MeshRenderer*> all = world.FindAll<MeshRenderer>();
  for (int i = 0; i < 10; ++i) all[static_cast<size_t>(i)]->SetEnabled(false);
  all[20]->object()->SetActive(false);
  EXPECT_EQ(Frame().visible, 319);
}

TEST_F(SceneRendererTest, StillCastersAreDrawnIntoTheShadowMapOnlyWhenSomethingChanges) {
  HD_REQUIRE_GL(frontEnd, error);
  for (int i = 0; i < 20; ++i) AddMesh(world, MeshKind::Box, {static_cast<float>(i) - 10, 0.5f, 0}, "M0");
  MeshRenderer* mover = AddMesh(world, MeshKind::Box, {0, 0.5f, -3}, "M1");
  EXPECT_GT(Frame().shadowDraws, 0);
  int settled = -1;
  for (int f = 0; f < 60; ++f) settled = Frame().shadowDraws;
  EXPECT_EQ(settled, 0) << "at rest the shadow map is kept as it is";
  mover->object()->SetPosition({0, 0.5f, -4});
  EXPECT_GT(Frame().shadowDraws, 0) << "a caster that moves is drawn again";
}

TEST_F(SceneRendererTest, AMovedCasterLeavesNoShadowBehind) {
  HD_REQUIRE_GL(frontEnd, error);
  AddMesh(world, MeshKind::Plane, {0, 0, 0}, "M2");
  MeshRenderer* box = AddMesh(world, MeshKind::Box, {-2, 1.5f, 0}, "M0");
  for (int f = 0; f < 60; ++f) Frame();  // the box is in the still layer now
  box->object()->SetPosition({2, 1.5f, 0});
  // Its old shadow may linger only while the layer waits to be drawn again.
  for (int f = 0; f <= ShadowCasters::kStaleFrames; ++f) Frame();
  EXPECT_EQ(ApartFromAFreshDrawing(), 0u);
}

TEST_F(SceneRendererTest, AMovingCasterThatGoesTakesItsShadowAlong) {
  HD_REQUIRE_GL(frontEnd, error);
  // Nothing at rest: the still layer stays empty and the box is drawn in its map.
  AddMesh(world, MeshKind::Plane, {0, 0, 0}, "M2")->castShadows = false;
  MeshRenderer* box = AddMesh(world, MeshKind::Box, {-2, 1.5f, 0}, "M0");
  for (int f = 0; f < 3; ++f) {
    box->object()->SetPosition({-2 + 1.5f * static_cast<float>(f), 1.5f, 0});
    Frame();
  }
  EXPECT_EQ(ApartFromAFreshDrawing(), 0u) << "the shadow where the box was is gone";
  box->object()->SetActive(false);
  Frame();
  EXPECT_EQ(ApartFromAFreshDrawing(), 0u) << "the box's shadow went with it";
}

TEST_F(SceneRendererTest, AMaterialSwapShowsOnTheNextFrame) {
  HD_REQUIRE_GL(frontEnd, error);
  world.FindFirst<Camera>()->clearColor = ColorRGBA::Black();
  SceneObject* cam = world.FindFirst<Camera>()->object();
  cam->SetPosition({0, 0, -2});
  cam->SetEulerAngles({0, 0, 0});
  MaterialLibrary::Of(world).Add(Material("Red", ColorRGBA::Red()));
  MeshRenderer* box = AddMesh(world, MeshKind::Box, {0, 0, 1}, "M0");
  box->object()->SetLocalScale({4, 4, 1});
  Frame();
  box->SetSharedMaterialByName("Red");
  Frame();
  const Image frame = frontEnd->ReadFrame();
  const uint8_t* centre = &frame.rgba[(static_cast<size_t>(frame.height / 2) * frame.width + frame.width / 2) * 4];
  EXPECT_GT(centre[0], 100);
  EXPECT_LT(centre[1], 20);
  EXPECT_LT(centre[2], 20);
}

}  // namespace
}  // namespace hd::test
