// The first level's frame, headless, as the game runs it (LevelRun.h).
// Goals (on one core, release build; tools/bench.sh checks them):
//  - BM_LevelVsBullet: a level frame costs at most 2 times what a plain
//    Bullet world holding the same colliders and bodies costs for the same
//    physics steps (counter `ratio`: the median over blocks of 60 frames,
//    each block's level time over its Bullet time; the two alternate frame
//    by frame, so a busy machine slows both alike).
//  - BM_LevelFrame: idle tiles cost nothing: with ten times the level's own
//    tiles a frame costs at most 1.3 times as much (compare /fields:1 with
//    /fields:10); no heap allocation in a frame (counter `allocsPerFrame`).
//  - BM_WorstFrame: with 16 times the tiles, the worst frame of a run in
//    which a tile of each hidden kind dies and the machine picks up what
//    it hid is at most 1 ms (counter `worstUs`).
// Cases: 0 idle (the machine standing after the level's opening), 1 digging
// (the stick held into an unbreakable tile, collectables in flight).
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "AllocationCount.h"
#include "LevelRun.h"
#include "PlainBullet.h"
#include "core/SceneObject.h"
#include "digsite/Tile.h"
#include "energy/PlayerData.h"
#include "machine/PlayerSensor.h"
#include "platform/physics/PhysicsSystem.h"
#include "rewards/CollectableAnimator.h"
#include "rewards/CollectablesManager.h"
#include "rewards/Pickable.h"
#include "shell/SaveManager.h"
#include "util/MotionRegistry.h"

namespace hd::bench {
namespace {

using test::AllocationCount;
using test::WatchAllocations;

using Clock = std::chrono::steady_clock;
constexpr int kIdle = 0;
constexpr int kOpening = 8 * 60;  // the level's opening look over the site, and some
constexpr int kWarm = 120;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

bool NeedsTopUp() {
  const PlayerData* data = PlayerData::instace.Get();
  if (data && data->MachineEnergy < 20) return true;
  const CollectablesManager* collectables = CollectablesManager::instance.Get();
  if (!collectables) return false;
  for (const Ref<CollectableAnimator>& piece : collectables->collectableAnimators)
    if (piece && piece->object()->activeInHierarchy()) return false;
  return true;
}

// The level at `fields` times its tiles, idle or digging, warmed up.
bool Prepare(benchmark::State& state, LevelRun& run, bool digging) {
  if (run.ok()) {
    if (digging)
      run.StartDigging();
    else
      run.Frames(kOpening);
  }
  for (int i = 0; i < kWarm && run.ok(); ++i) {
    if (digging) run.KeepDigging();
    run.Frame();
  }
  if (!run.ok()) state.SkipWithError(run.error.c_str());
  return run.ok();
}

void BM_LevelFrame(benchmark::State& state) {
  const bool digging = state.range(0) != kIdle;
  LevelRun run(static_cast<int>(state.range(1)));
  if (!Prepare(state, run, digging)) return;
  size_t allocations = 0;
  for (auto _ : state) {
    if (digging && NeedsTopUp()) {
      state.PauseTiming();
      run.KeepDigging();
      state.ResumeTiming();
    }
    const size_t before = AllocationCount();
    // Under `valgrind --tool=callgrind --collect-atstart=no` only the measured frames count.
    CALLGRIND_TOGGLE_COLLECT;
    WatchAllocations(true);
    run.Frame();
    WatchAllocations(false);
    CALLGRIND_TOGGLE_COLLECT;
    allocations += AllocationCount() - before;
  }
  state.counters["tiles"] = run.tiles;
  if (const MotionRegistry* motion = MotionRegistry::Find(run.world)) {
    state.counters["spins"] = static_cast<double>(motion->rotatorCount());
    state.counters["floats"] = static_cast<double>(motion->floatCount());
  }
  state.counters["allocsPerFrame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_LevelVsBullet(benchmark::State& state) {
  const bool digging = state.range(0) != kIdle;
  LevelRun run(1);
  if (!Prepare(state, run, digging)) return;
  const PhysicsSystem* physics = run.world.Get<PhysicsSystem>();
  if (!physics) {
    state.SkipWithError("no physics service");
    return;
  }
  PlainBullet plain(*physics);
  const float step = run.world.fixedDeltaTime();
  constexpr int kBlock = 60;
  std::vector<double> ratios;
  ratios.reserve(static_cast<size_t>(state.max_iterations / kBlock + 1));
  double levelTotal = 0, bulletTotal = 0, levelBlock = 0, bulletBlock = 0;
  int inBlock = 0;
  for (auto _ : state) {
    if (digging && NeedsTopUp()) run.KeepDigging();  // untimed: outside both clocks
    const Clock::time_point t0 = Clock::now();
    const int steps = run.Frame();
    const Clock::time_point t1 = Clock::now();
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < steps; ++i) plain.Step(step);
    CALLGRIND_TOGGLE_COLLECT;
    const Clock::time_point t2 = Clock::now();
    const double level = Seconds(t1 - t0), bullet = Seconds(t2 - t1);
    state.SetIterationTime(level);
    levelBlock += level;
    bulletBlock += bullet;
    if (++inBlock == kBlock) {
      if (bulletBlock > 0) ratios.push_back(levelBlock / bulletBlock);
      levelTotal += levelBlock;
      bulletTotal += bulletBlock;
      levelBlock = bulletBlock = 0;
      inBlock = 0;
    }
  }
  if (ratios.empty()) return;
  std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
  const double frames = static_cast<double>(ratios.size() * kBlock);
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["levelUs"] = levelTotal / frames * 1e6;
  state.counters["bulletUs"] = bulletTotal / frames * 1e6;
  state.counters["objects"] = plain.objectCount();
  state.counters["bodies"] = plain.bodyCount();
}

// A tile of each hidden kind (radar, bomb, high-dig, bone) dies, in a frame
// of its own; half a second later the machine is put on its pick-up and
// collects it; two seconds follow (the skill button's pulse among them).
// The worst of those frames, a strike or a move counted in its frame.
void BM_WorstFrame(benchmark::State& state) {
  const int fields = static_cast<int>(state.range(0));
  double worst = 0;
  std::vector<double> all;
  for (auto _ : state) {
    state.PauseTiming();
    LevelRun run(fields);
    if (!Prepare(state, run, false)) return;
    SaveManager* saves = SaveManager::instance.Get();
    const size_t own = static_cast<size_t>(run.tiles / fields);
    SceneObject* machine = run.sensor->object();
    std::vector<double> frames;
    auto timed = [&](auto&& action) {
      const Clock::time_point t0 = Clock::now();
      action();
      run.Frame();
      frames.push_back(Seconds(Clock::now() - t0));
    };
    for (const PickableType kind :
         {PickableType::RadarSkill, PickableType::BombSkill, PickableType::DidSpeedSkill, PickableType::Bone}) {
      Tile* tile = nullptr;
      for (size_t i = 0; i < own && !tile; ++i)
        if (auto* t = dynamic_cast<Tile*>(saves->tiles[i].Get()); t && t->pickableType == kind && !t->IsDead()) tile = t;
      if (!tile) continue;
      timed([&] { tile->HitTile(1e9f); });
      for (int i = 0; i < 30; ++i) timed([] {});
      const Pickable* hidden = tile->hiddenObject.Get();
      const Vec3 at = hidden ? hidden->object()->position() : tile->object()->position();
      timed([&] { machine->SetPosition(at + Vec3{0, 0.5f, 0}); });
      for (int i = 0; i < 120; ++i) timed([] {});
    }
    const double w = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    worst = std::max(worst, w);
    all.insert(all.end(), frames.begin(), frames.end());
    state.ResumeTiming();
  }
  std::nth_element(all.begin(), all.begin() + static_cast<long>(all.size() / 2), all.end());
  state.counters["worstUs"] = worst * 1e6;
  state.counters["medianUs"] = all.empty() ? 0 : all[all.size() / 2] * 1e6;
}

}  // namespace
}  // namespace hd::bench

// --frames=N (ours, before Google Benchmark's flags) runs each level frame
// case for exactly N frames: for instruction counts under callgrind.
int main(int argc, char** argv) {
  using namespace hd::bench;
  int frames = 0;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with("--frames="))
      frames = std::atoi(argv[i] + 9);
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  auto* level = benchmark::RegisterBenchmark("BM_LevelFrame", BM_LevelFrame)
                    ->ArgNames({"digging", "fields"})
                    ->Args({0, 1})
                    ->Args({0, 10})
                    ->Args({1, 1})
                    ->Args({1, 10})
                    ->Unit(benchmark::kMicrosecond);
  if (frames > 0) level->Iterations(frames);
  benchmark::RegisterBenchmark("BM_LevelVsBullet", BM_LevelVsBullet)
      ->ArgName("digging")
      ->Arg(0)
      ->Arg(1)
      ->Iterations(1800)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_WorstFrame", BM_WorstFrame)
      ->ArgName("fields")
      ->Arg(16)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
