// Helpers for the renderer's tests: an offscreen front end over a world, and
// the small scenes the tests draw, built in code.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/Camera.h"
#include "core/Light.h"
#include "core/MaterialLibrary.h"
#include "core/MeshRenderer.h"
#include "core/World.h"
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

}  // namespace hd::test
