// One frame of the first level (build index 2) with the machine digging a
// tile and a burst of collectables in flight. Goal: at most 1 ms on one
// core in a release build; and idle tiles cost nothing: with ten times the
// level's tiles (the extra ones idle, out of reach) a frame costs at most
// 1.3 times as much.
//
// The struck tile is made unbreakable and the machine kept charged so that
// every measured frame digs; a new burst is launched (untimed) whenever the
// last one has landed.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Input.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "digsite/Tile.h"
#include "energy/PlayerData.h"
#include "machine/PlayerSensor.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/InstallAudio.h"
#include "platform/input/InstallInput.h"
#include "platform/physics/InstallPhysics.h"
#include "platform/scene/SceneManagerImpl.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/vcam/VirtualCameras.h"
#include "rewards/CollectableAnimator.h"
#include "rewards/CollectablesManager.h"

namespace hd::bench {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kLevel = 2;
constexpr int kLevelTiles = 63;

class DiggingLevel {
 public:
  explicit DiggingLevel(int extraTiles) {
    Log::SetEcho(false);
    world.SetScreenSize({1280, 720});
    input = InstallInput(world);
    InstallPhysics(world);
    InstallUi(world);
    InstallAudio(world, false);
    InstallAnimation(world);
    InstallTweens(world);
    InstallVirtualCameras(world);
    scenes = std::make_unique<SceneManagerImpl>(HD_CONTENT_DIR, world);
    ok = scenes->LoadScene(kLevel);
    if (!ok) return;
    // Idle tiles in rows behind the machine, well out of its reach.
    if (const SceneObject* tile = scenes->LoadResource("tile_gold"))
      for (int i = 0; i < extraTiles; ++i)
        world.Instantiate(*tile, {-20.0f + 1.8f * static_cast<float>(i % 24), 0, -30.0f - 1.8f * static_cast<float>(i / 24)},
                          Quat::Identity());
    Frames(5);
    input->FeedPointerDown({900, 160});
    Frames(1);
    input->FeedPointerMove({900, 380});
    sensor = world.FindFirst<PlayerSensor>();
    for (int i = 0; i < 300 && !Target(); ++i) Frames(1);
    if (Tile* t = Target()) {
      t->health = t->curHealth = 1e9f;  // struck for ever, never broken
      t->perLayerHP = 1e9f;
    }
    collectables = CollectablesManager::instance.Get();
    ok = Target() && collectables && PlayerData::instace;
  }
  ~DiggingLevel() { scenes.reset(); }

  Tile* Target() const {
    SceneObject* o = sensor ? sensor->lastTriggredTile.Get() : nullptr;
    return o ? o->GetComponent<Tile>() : nullptr;
  }
  bool BurstInFlight() const {
    for (const Ref<CollectableAnimator>& piece : collectables->collectableAnimators)
      if (piece && piece->object()->activeInHierarchy()) return true;
    return false;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }

  World world;
  Input* input = nullptr;
  std::unique_ptr<SceneManagerImpl> scenes;
  PlayerSensor* sensor = nullptr;
  CollectablesManager* collectables = nullptr;
  bool ok = false;
};

void BM_DiggingFrame(benchmark::State& state) {
  DiggingLevel level(static_cast<int>(state.range(0)));
  if (!level.ok) {
    state.SkipWithError("the level did not load, or the machine found no tile to dig");
    return;
  }
  SceneObject* machine = level.sensor->object();
  for (auto _ : state) {
    if (!level.BurstInFlight() || PlayerData::instace->MachineEnergy < 20) {
      state.PauseTiming();
      PlayerData::instace->SetMachineEnergy(100);
      level.collectables->SpawnCollectables(machine->position() + Vec3{0, 0, 2}, 5, CollectableType::Gold);
      state.ResumeTiming();
    }
    level.world.Tick(kFrame);
  }
  state.counters["tiles"] = static_cast<double>(kLevelTiles + state.range(0));
}
BENCHMARK(BM_DiggingFrame)->Arg(0)->Arg(9 * kLevelTiles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hd::bench

BENCHMARK_MAIN();
