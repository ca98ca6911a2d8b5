// Idle tiles cost nothing per frame. Goal: a frame with ten times the idle
// tiles costs at most 1.3 times as much. Tiles are copies of the content's
// gold tile (block, collider, outline, a broken version of three layers
// switched off, a switched-off effect template), laid out in a field.
//  - BM_FrameWithIdleTiles/N/0: the bare world: what the tiles themselves cost.
//  - BM_FrameWithIdleTiles/N/1: with physics, whose steps also walk every
//    static collider (one per tile); shown beside it.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Log.h"
#include "core/Physics.h"
#include "core/World.h"
#include "platform/physics/InstallPhysics.h"
#include "platform/scene/SceneManagerImpl.h"

namespace hd {
namespace {

void BM_FrameWithIdleTiles(benchmark::State& state) {
  Log::SetEcho(false);
  const int tiles = static_cast<int>(state.range(0));
  World world;
  if (state.range(1)) InstallPhysics(world);
  SceneManagerImpl scenes(HD_CONTENT_DIR, world);
  const SceneObject* tile = scenes.LoadResource("tile_gold");
  if (!tile) {
    state.SkipWithError("no tile_gold template");
    return;
  }
  const int columns = 50;
  for (int i = 0; i < tiles; ++i) {
    const Vec3 at{static_cast<float>(i % columns) * 1.8f, 0, static_cast<float>(i / columns) * 1.8f};
    world.Instantiate(*tile, at, Quat::Identity());
  }
  for (int i = 0; i < 10; ++i) world.Tick(1 / 60.f);  // the scene's start behind us
  for (auto _ : state) world.Tick(1 / 60.f);
  state.counters["tiles"] = tiles;
}
BENCHMARK(BM_FrameWithIdleTiles)
    ->Args({60, 0})
    ->Args({600, 0})
    ->Args({6000, 0})
    ->Args({60, 1})
    ->Args({600, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hd

BENCHMARK_MAIN();
