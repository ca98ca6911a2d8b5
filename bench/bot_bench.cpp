// The bot plays a fresh save from the boot scene through the tutorial and
// every level of the cycle, headless, as `hoverdig --headless --bot` does.
// Goal: at least 50 times faster than real time on one core in a release
// build. Counters: the game seconds played, the frames, and game seconds per
// wall second (realTimeFactor).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BootedGame.h"
#include "app/Options.h"
#include "app/Services.h"
#include "bot/Bot.h"
#include "core/Log.h"
#include "core/Startup.h"
#include "core/World.h"
#include "platform/scene/SceneManagerImpl.h"

namespace hd::bench {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr long long kMostFrames = 216000;  // an hour of game time

void BM_BotPlaysTheWholeCycle(benchmark::State& state) {
  double game = 0, wall = 0;
  long long frames = 0;
  bool finished = true;
  for (auto _ : state) {
    Log::SetEcho(false);
    World world;
    GameServices services;
    Options o;
    o.headless = true;
    o.memoryStore = true;
    o.contentDir = HD_CONTENT_DIR;
    if (!BootGame(world, services, o, state)) return;
    Bot bot(world);
    const auto start = std::chrono::steady_clock::now();
    long long f = 0;
    for (; f < kMostFrames; ++f) {
      bot.BeforeFrame();
      if (bot.done()) break;
      world.Tick(kFrame);
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    game += world.time();
    frames += f;
    finished = finished && bot.finishedCycle();
    services.scenes.reset();
  }
  if (!finished) state.SkipWithError("the bot did not play the cycle through");
  const double runs = static_cast<double>(state.iterations());
  state.counters["gameSeconds"] = game / runs;
  state.counters["frames"] = static_cast<double>(frames) / runs;
  state.counters["realTimeFactor"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_BotPlaysTheWholeCycle)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace hd::bench

BENCHMARK_MAIN();
