// The window renderer on this machine's OpenGL (offscreen, so it runs with
// no display): a dig site of 3,000 mesh renderers at 1280 x 720, shadows
// and all. Each iteration is one whole frame, finished by the driver; Time
// is the frame's wall-clock time, CPU the work of every thread of the
// process in it (a steadier figure on a busy machine). Counters: draw calls
// and what the last frame drew, and the front end's own frame-time median
// and 95th percentile (what --stats prints).
//
// edges: 0 as they come (the game in a window on a software rasteriser), 1
// four-sample multisampling, 2 the smoothing pass (the game elsewhere).
// follow: 0 the whole site in view, 1 the game's camera standing behind
// the machine, 2 that camera following the machine as it
// drives across the site.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Camera.h"
#include "core/Light.h"
#include "core/Log.h"
#include "core/MaterialLibrary.h"
#include "core/MeshRenderer.h"
#include "core/World.h"
#include "platform/render/WindowFrontEnd.h"

namespace hd {
namespace {

// 60 x 50 tiles a metre apart, a few kinds of mesh and five materials, seen
// whole from a camera above one long side, or (follow) from where the
// game's camera rig sits behind the machine.
SceneObject* BuildDigSite(World& world, int count, bool follow) {
  MaterialLibrary& lib = MaterialLibrary::Of(world);
  const ColorRGBA colors[5] = {{0.62f, 0.45f, 0.30f, 1}, {0.52f, 0.38f, 0.26f, 1}, {0.70f, 0.60f, 0.42f, 1},
                               {0.85f, 0.70f, 0.20f, 1}, {0.35f, 0.62f, 0.85f, 1}};
  for (int i = 0; i < 5; ++i) lib.Add(Material("Tile" + std::to_string(i), colors[i]));
  lib.Add(Material("Ground", {0.40f, 0.34f, 0.26f, 1}));

  SceneObject* camera = world.CreateObject("Camera");
  camera->SetPosition(follow ? Vec3{0, 11, -14} : Vec3{0, 38, -40});
  camera->SetEulerAngles(follow ? Vec3{50, 0, 0} : Vec3{45, 0, 0});
  camera->AddComponent<Camera>()->farClipPlane = 200;
  SceneObject* sun = world.CreateObject("Sun");
  sun->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->castShadows = true;
  SceneObject* ground = world.CreateObject("Ground");
  ground->SetLocalScale({8, 1, 8});
  auto* g = ground->AddComponent<MeshRenderer>();
  g->mesh = MeshKind::Plane;
  g->SetSharedMaterialByName("Ground");

  SceneObject* site = world.CreateObject("Tiles");
  const int columns = 60;
  for (int i = 0; i < count; ++i) {
    SceneObject* tile = world.CreateObject("Tile", site);
    tile->SetLocalPosition({static_cast<float>(i % columns) - columns / 2.0f, 0.45f,
                            static_cast<float>(i / columns) - 20.0f});
    tile->SetLocalScale({0.9f, 0.9f, 0.9f});
    auto* r = tile->AddComponent<MeshRenderer>();
    r->mesh = (i % 20 == 7) ? MeshKind::Sphere : (i % 20 == 13) ? MeshKind::Cylinder : MeshKind::Box;
    r->SetSharedMaterialByName("Tile" + std::to_string(i % 5));
  }
  return camera;
}

// A machine driving across the site with the camera behind it: the
// machine's shadow is drawn every frame, and the light's box now and then
// steps after the camera, drawing the still shadows again.
struct Drive {
  SceneObject* camera = nullptr;
  SceneObject* machine = nullptr;
  float x = -20;
  void Step(float dt) {
    x += 3 * dt;  // three metres a second
    if (x > 20) x = -20;
    camera->SetPosition({x, 11, -14});
    machine->SetPosition({x, 1.2f, -5});
  }
};

void BM_RenderDigSite(benchmark::State& state) {
  Log::SetEcho(false);
  World world;
  Drive drive;
  drive.camera = BuildDigSite(world, static_cast<int>(state.range(0)), state.range(2) != 0);
  const bool driving = state.range(2) == 2;
  if (driving) {
    drive.machine = world.CreateObject("Machine");
    drive.machine->SetLocalScale({1.2f, 0.8f, 1.6f});
    drive.machine->AddComponent<MeshRenderer>()->SetSharedMaterialByName("Tile3");
  }
  WindowOptions options;
  options.headless = true;
  const int edges = static_cast<int>(state.range(1));
  options.msaaSamples = edges == 1 ? 4 : 0;
  options.smoothEdges = edges == 2;
  std::string error;
  std::unique_ptr<WindowFrontEnd> frontEnd = WindowFrontEnd::Create(world, options, error);
  if (!frontEnd) {
    state.SkipWithError(error.c_str());
    return;
  }
  world.Tick(1.0f / 60);
  frontEnd->Render();  // the driver compiles its shaders on the first frame
  for (auto _ : state) {
    if (driving) drive.Step(1.0f / 60);
    frontEnd->PumpEvents();
    world.Tick(1.0f / 60);
    frontEnd->Render();
  }
  const RenderStats& s = frontEnd->lastFrameStats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["visible"] = s.visible;
  state.counters["shadow_casters"] = s.shadowCasters;
  state.counters["shadow_draws"] = s.shadowDraws;
  const FrameReport report = frontEnd->Report();
  state.counters["median_ms"] = report.frameMedianMs;
  state.counters["p95_ms"] = report.frame95Ms;
}
BENCHMARK(BM_RenderDigSite)
    ->ArgNames({"renderers", "edges", "follow"})
    ->Args({3000, 0, 0})
    ->Args({3000, 1, 0})
    ->Args({3000, 2, 0})
    ->Args({3000, 0, 1})
    ->Args({3000, 0, 2})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()  // CPU: the whole process, the rasteriser's threads too
    ->UseRealTime();

}  // namespace
}  // namespace hd

BENCHMARK_MAIN();
