// The frame's fixed costs: dispatching Update, idle behaviours, resuming sequences.
#include <benchmark/benchmark.h>

#include "core/Log.h"
#include "core/World.h"

namespace hd {
namespace {

struct Ticker : Behaviour {
  void Update() override {}
};
struct Idle : Behaviour {};

struct Waiter : Behaviour {
  TimedSequence C_Loop() {
    for (;;) co_await NextFrame();
  }
};

void FillWorld(World& world, int count, bool ticking) {
  for (int i = 0; i < count; ++i) {
    SceneObject* o = world.CreateObject("o");
    if (ticking)
      o->AddComponent<Ticker>();
    else
      o->AddComponent<Idle>();
  }
  world.Tick(0.0f);  // run the Starts
}

// Per-behaviour cost of an empty Update: divide the frame time by 10,000.
void BM_FrameWithUpdatingBehaviours(benchmark::State& state) {
  World world;
  FillWorld(world, static_cast<int>(state.range(0)), true);
  world.SetTimeScale(0);  // no physics steps: only the dispatch is measured
  for (auto _ : state) world.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingBehaviours)->Arg(10000);

// Behaviours that override nothing: the frame must not depend on how many there are.
void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  World world;
  FillWorld(world, static_cast<int>(state.range(0)), false);
  world.SetTimeScale(0);
  for (auto _ : state) world.Tick(1.0f / 60);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(0)->Arg(10000);

// 1,000 sequences each waiting one frame: divide by 1,000 for one resume.
void BM_SequencesWaitingOneFrame(benchmark::State& state) {
  World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto* w = world.CreateObject("w")->AddComponent<Waiter>();
    w->StartSequence(w->C_Loop());
  }
  world.SetTimeScale(0);
  for (auto _ : state) world.Tick(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SequencesWaitingOneFrame)->Arg(1000);

}  // namespace
}  // namespace hd

int main(int argc, char** argv) {
  hd::Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
