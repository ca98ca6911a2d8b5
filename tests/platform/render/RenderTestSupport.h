// Helpers for the renderer's tests: an offscreen front end over a world, and
// the small scenes the tests draw, built in code.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Camera.h"
#include "core/Light.h"
#include "core/MaterialLibrary.h"
#include "core/MeshRenderer.h"
#include "core/World.h"
#include "platform/render/Image.h"
#include "platform/render/WindowFrontEnd.h"

namespace hd::test {

// A front end on SDL's offscreen driver; null (and the test skipped by the
// caller) when this machine can make no GL context.
inline std::unique_ptr<WindowFrontEnd> OffscreenFrontEnd(World& world, int width, int height,
                                                        std::string& error, WindowOptions options = {}) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  options.headless = true;
  options.width = width;
  options.height = height;
  options.contentDir = HD_CONTENT_DIR;
  options.generatedDir = HD_GENERATED_DIR;
  return WindowFrontEnd::Create(world, options, error);
}

#define HD_REQUIRE_GL(frontEnd, error) \
  if (!(frontEnd)) GTEST_SKIP() << "no OpenGL context here: " << (error)

inline SceneObject* AddCamera(World& world, Vec3 position, Vec3 euler) {
  SceneObject* o = world.CreateObject("Camera");
  o->tag = "MainCamera";
  o->SetPosition(position);
  o->SetEulerAngles(euler);
  o->AddComponent<Camera>();
  return o;
}

inline MeshRenderer* AddMesh(World& world, MeshKind kind, Vec3 position, const std::string& material,
                             SceneObject* parent = nullptr) {
  SceneObject* o = world.CreateObject("Mesh", parent);
  o->SetPosition(position);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = kind;
  r->SetSharedMaterialByName(material);
  return r;
}

// Compares a frame with a stored picture made by this renderer and looked
// at by eye; HD_UPDATE_GOLDEN=1 stores the frame instead (then look again).
// Another Mesa may round differently; a changed look moves far more pixels
// than the tolerance allows. A failing frame is saved beside the test's
// temporary files, named in the failure.
inline void ExpectMatchesGolden(const Image& frame, const std::string& golden, const std::string& name) {
  std::string error;
  if (std::getenv("HD_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(golden, frame, error)) << error;
    GTEST_SKIP() << "stored " << golden;
  }
  Image stored;
  ASSERT_TRUE(ReadImage(golden, stored, error)) << error;
  ASSERT_EQ(stored.width, frame.width);
  ASSERT_EQ(stored.height, frame.height);
  size_t off = 0;
  double total = 0;
  for (size_t i = 0; i < frame.rgba.size(); i += 4) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c) {
      const int d = std::abs(static_cast<int>(frame.rgba[i + c]) - static_cast<int>(stored.rgba[i + c]));
      worst = std::max(worst, d);
      total += d;
    }
    if (worst > 24) ++off;
  }
  const size_t pixels = frame.rgba.size() / 4;
  const std::string saved = ::testing::TempDir() + name + "_actual.png";
  WritePng(saved, frame, error);
  EXPECT_LE(off, pixels / 200) << "pixels far off; this frame is in " << saved;
  EXPECT_LE(total / (pixels * 3.0), 1.5) << "mean difference too large; this frame is in " << saved;
}

}  // namespace hd::test
