// A small fixture scene drawn offscreen and compared with a stored picture.
// The picture was made by this renderer and looked at by eye; a change to
// the renderer that changes the look means looking again and storing the
// new picture: run with HD_UPDATE_GOLDEN=1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "RenderTestSupport.h"
#include "core/OutlineHighlight.h"
#include "core/ParticleEffect.h"
#include "core/RectTransform.h"
#include "core/TextLabel.h"
#include "core/UiCanvas.h"
#include "core/UiImage.h"
#include "platform/render/Image.h"
#include "platform/ui/UiSystem.h"

namespace hd::test {
namespace {

const std::string kGolden = std::string(HD_TESTS_DIR) + "/platform/render/golden_scene.png";

// Ground, a shaded tile row, a glowing sphere, an outlined box with a
// world-space bar over it, a burst of particles, and a HUD bar with a half
// fill and a label.
void BuildFixture(World& world) {
  InstallUi(world);
  MaterialLibrary& lib = MaterialLibrary::Of(world);
  lib.Add(Material("Ground", {0.45f, 0.38f, 0.28f, 1}));
  lib.Add(Material("Tile", {0.80f, 0.55f, 0.30f, 1}));
  Material glow("Glow", {0.20f, 0.45f, 0.90f, 1});
  glow.SetColor(Material::EmissionColor, {0.10f, 0.25f, 0.60f, 1});
  lib.Add(glow);

  AddCamera(world, {0, 5, -7}, {35, 0, 0});
  SceneObject* sun = world.CreateObject("Sun");
  sun->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->castShadows = true;

  AddMesh(world, MeshKind::Plane, {0, 0, 0}, "Ground");
  for (int i = 0; i < 4; ++i) AddMesh(world, MeshKind::Box, {-1.5f + i, 0.5f, 1.5f}, "Tile");
  AddMesh(world, MeshKind::Sphere, {1.8f, 0.5f, -0.5f}, "Glow");
  MeshRenderer* target = AddMesh(world, MeshKind::Box, {-1.8f, 0.5f, -0.5f}, "Tile");
  auto* outline = target->object()->AddComponent<OutlineHighlight>();
  outline->color = {1, 0.9f, 0.2f, 1};
  outline->width = 2;
  outline->SetEnabled(true);

  SceneObject* fx = world.CreateObject("Burst");
  fx->SetPosition({0, 1.2f, -0.5f});
  auto* burst = fx->AddComponent<ParticleEffect>();
  burst->loop = false;
  burst->emissionRate = 0;
  burst->burstCount = 12;
  burst->startSpeed = 1.5f;
  burst->startSize = 0.25f;
  burst->lifetime = 2;
  burst->startColor = {1, 0.85f, 0.3f, 1};
  burst->shapeAngle = 60;
  burst->Stop(true);  // it began playing with the default settings when it went live
  burst->Play();

  // A world-space bar above the outlined box, the way a gate shows its health.
  SceneObject* gateCanvas = world.CreateObject("GateBar");
  auto* worldCanvas = gateCanvas->AddComponent<UiCanvas>();
  worldCanvas->renderMode = UiRenderMode::WorldSpace;
  gateCanvas->SetPosition({-1.8f, 1.35f, -0.5f});
  gateCanvas->SetLocalScale({0.01f, 0.01f, 0.01f});
  gateCanvas->AddComponent<RectTransform>()->sizeDelta = {120, 24};
  SceneObject* health = world.CreateObject("Health", gateCanvas);
  auto* healthRect = health->AddComponent<RectTransform>();
  healthRect->SetAnchors({0, 0}, {1, 1});
  healthRect->sizeDelta = {0, 0};
  auto* healthFill = health->AddComponent<UiImage>();
  healthFill->color = {0.9f, 0.2f, 0.2f, 1};
  healthFill->fillAmount = 0.6f;

  SceneObject* canvas = world.CreateObject("Canvas");
  auto* c = canvas->AddComponent<UiCanvas>();
  c->scaleMode = UiScaleMode::ConstantPixelSize;
  SceneObject* bar = world.CreateObject("Bar", canvas);
  auto* rect = bar->AddComponent<RectTransform>();
  rect->SetAnchors({0.5f, 1}, {0.5f, 1});
  rect->anchoredPosition = {0, -12};
  rect->sizeDelta = {100, 10};
  auto* fill = bar->AddComponent<UiImage>();
  fill->color = {0.2f, 0.85f, 0.3f, 1};
  fill->fillAmount = 0.5f;
  SceneObject* label = world.CreateObject("Label", canvas);
  auto* labelRect = label->AddComponent<RectTransform>();
  labelRect->SetAnchors({0.5f, 1}, {0.5f, 1});
  labelRect->anchoredPosition = {0, -28};
  labelRect->sizeDelta = {150, 16};
  auto* text = label->AddComponent<TextLabel>();
  text->text = "Cash <color=#FFD700>125</color>";
  text->fontSize = 13;
}

Image RenderFixture(const WindowOptions& options, std::string& error) {
  World world;
  BuildFixture(world);
  auto frontEnd = OffscreenFrontEnd(world, 160, 120, error, options);
  if (!frontEnd) return {};
  for (int frame = 0; frame < 20; ++frame) {
    frontEnd->PumpEvents();
    world.Tick(1.0f / 60);
    frontEnd->Render();
  }
  return frontEnd->ReadFrame();
}

TEST(GoldenImage, FixtureSceneMatchesTheStoredPicture) {
  std::string error;
  const Image frame = RenderFixture({}, error);
  if (frame.width == 0) GTEST_SKIP() << "no OpenGL context here: " << error;
  ASSERT_EQ(frame.width, 160);
  ASSERT_EQ(frame.height, 120);

  ExpectMatchesGolden(frame, kGolden, "render_golden");
}

// Smoother edges (the smoothing pass, or multisampling) change pixels along
// edges only: the picture stays the same picture.
TEST(GoldenImage, SmootherEdgesOnlySoftenEdges) {
  std::string error;
  const Image plain = RenderFixture({}, error);
  if (plain.width == 0) GTEST_SKIP() << "no OpenGL context here: " << error;
  WindowOptions smoothed, multisampled;
  smoothed.smoothEdges = true;
  multisampled.msaaSamples = 4;
  for (const WindowOptions& o : {smoothed, multisampled}) {
    SCOPED_TRACE(o.msaaSamples);
    const Image soft = RenderFixture(o, error);
    ASSERT_EQ(soft.rgba.size(), plain.rgba.size());
    size_t changed = 0;
    double total = 0;
    for (size_t i = 0; i < soft.rgba.size(); ++i) {
      const int d = std::abs(static_cast<int>(soft.rgba[i]) - static_cast<int>(plain.rgba[i]));
      total += d;
      if (d > 0) ++changed;
    }
    EXPECT_GT(changed, 0u);
    EXPECT_LT(total / static_cast<double>(soft.rgba.size()), 2.0);
  }
}

}  // namespace
}  // namespace hd::test
