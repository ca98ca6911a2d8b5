// A long game: the bot plays a fresh save file from the boot scene round the
// cycle of levels many times (20 by default; HD_SOAK_CYCLES=N for another
// number), headless, as `hoverdig --headless --bot --save FILE` does. At each
// level start it prints what the process holds: resident memory, the heap in
// use, the live objects (scene objects and components, in a scene or not),
// the objects in the scenes, the running timed sequences, the pool items
// (the collectables' copies and the reward counters' unit copies), the
// running tweens, the timing helpers' cached waits and the log's kept lines
// (a ring of the latest, which fills over the first cycles).
//
// Goal: from the first cycle to the last, nothing grows by 5 % or more at
// the start of the same level; the last line says PASS or FAIL, and a FAIL
// marks the benchmark as failed. Counters: the greatest growth of each figure
// over the levels, in per cent.
// The bot keeps no per-second samples here and the record of the level in
// play only, so that its own records do not grow the heap it measures.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BootedGame.h"
#include "app/Options.h"
#include "app/Services.h"
#include "bot/Bot.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/SceneObject.h"
#include "core/Startup.h"
#include "core/World.h"
#include "platform/scene/SceneManagerImpl.h"
#include "platform/tween/TweenSystem.h"
#include "rewards/CurrencyManager.h"
#include "rewards/PoolManager.h"
#include "util/TarvelUtilities.h"

namespace hd::bench {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
constexpr int kDefaultCycles = 20;
// A cycle of the three levels takes about a quarter of an hour of game time;
// the bound only stops a bot that can no longer finish.
constexpr long long kFramesPerCycle = 216000;

struct Probe {
  int cycle = 0;
  int buildIndex = 0;
  double gameSeconds = 0;
  double rssMb = 0, heapMb = 0;
  double objects = 0, sceneObjects = 0, sequences = 0, poolItems = 0, tweens = 0, cachedWaits = 0, logLines = 0;
};

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double HeapMb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks) / (1024.0 * 1024.0);
}

size_t CountObjects(const SceneObject& o) {
  size_t n = 1;
  for (size_t i = 0; i < o.childCount(); ++i) n += CountObjects(*o.GetChild(i));
  return n;
}

size_t PoolItems() {
  size_t n = 0;
  if (const PoolManager* pool = PoolManager::instance.Get()) n += pool->pooledObjects.size();
  if (const CurrencyManager* ledger = CurrencyManager::Instance.Get())
    for (const CurrencyItem& item : ledger->currencies) n += item.currencyPool.size();
  return n;
}

Probe Measure(World& world, const LevelRecord& level) {
  Probe p;
  p.cycle = level.cycle;
  p.buildIndex = level.buildIndex;
  p.gameSeconds = world.time();
  p.rssMb = ResidentMb();
  p.heapMb = HeapMb();
  p.objects = static_cast<double>(HandleTable::Get().LiveCount());
  size_t inScenes = 0;
  for (const Scene* s : {&world.activeScene(), &world.persistentScene()})
    for (const auto& root : s->roots()) inScenes += CountObjects(*root);
  p.sceneObjects = static_cast<double>(inScenes);
  p.sequences = static_cast<double>(world.sequences().ActiveCount());
  p.poolItems = static_cast<double>(PoolItems());
  if (const auto* tweens = dynamic_cast<const TweenSystem*>(world.Get<Tweens>()))
    p.tweens = static_cast<double>(tweens->ActiveCount());
  p.cachedWaits = static_cast<double>(TarvelUtilities::yieldersDictionary.size());
  p.logLines = static_cast<double>(Log::Lines().size());
  return p;
}

void Print(const Probe& p) {
  std::printf("soak: cycle %3d level %d at %9.1f s: rss %6.1f MB, heap %6.2f MB, objects %6.0f (%5.0f in scenes), "
              "sequences %3.0f, pool items %3.0f, tweens %2.0f, cached waits %3.0f, log lines kept %4.0f\n",
              p.cycle, p.buildIndex, p.gameSeconds, p.rssMb, p.heapMb, p.objects, p.sceneObjects, p.sequences,
              p.poolItems, p.tweens, p.cachedWaits, p.logLines);
  std::fflush(stdout);
}

// Growth in per cent from `first` to `last`; a figure that starts at 0 grows
// by 100 % a unit.
double Growth(double first, double last) {
  if (first == last) return 0;
  return first > 0 ? (last - first) / first * 100.0 : (last - first) * 100.0;
}

int Cycles(const benchmark::State& state) {
  if (const char* env = std::getenv("HD_SOAK_CYCLES"); env && std::atoi(env) > 0) return std::atoi(env);
  return static_cast<int>(state.range(0));
}

void BM_SoakManyCycles(benchmark::State& state) {
  const int cycles = Cycles(state);
  const fs::path dir = fs::temp_directory_path() / ("hoverdig-soak-" + std::to_string(::getpid()));
  std::vector<Probe> probes;
  bool finished = false;
  for (auto _ : state) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    Log::SetEcho(false);
    World world;
    GameServices services;
    Options o;
    o.headless = true;
    o.savePath = (dir / "save.db").string();  // a save file, as a player's game keeps
    o.contentDir = HD_CONTENT_DIR;
    if (!BootGame(world, services, o, state)) return;
    BotSettings settings;
    settings.cycles = cycles;
    settings.recordSeries = false;
    settings.keptLevels = 1;  // the bot's own records would grow the heap it measures
    Bot bot(world, settings);
    size_t seen = 0;
    const long long most = kFramesPerCycle * (cycles + 1);
    for (long long f = 0; f < most; ++f) {
      bot.BeforeFrame();
      if (bot.done()) break;
      if (bot.levelsBegun() != seen) {
        seen = bot.levelsBegun();
        probes.push_back(Measure(world, bot.levels().back()));
        Print(probes.back());
      }
      world.Tick(kFrame);
    }
    finished = bot.cyclesPlayed() >= cycles && !bot.gaveUp();
    services.scenes.reset();
  }
  fs::remove_all(dir);
  if (!finished) state.SkipWithError("the bot did not play every cycle through");

  // Each level's start in one cycle against its start in the last; the
  // tutorial is played once. The counts are compared from the first cycle.
  // Memory from the second: the first cycle reads every level's content for
  // the first time (templates, meshes, the log's ring of recent lines), which
  // stays for the run, so its early starts have not yet seen what the later
  // levels keep.
  std::map<int, std::vector<Probe>> byLevel;
  for (const Probe& p : probes) byLevel[p.buildIndex].push_back(p);
  double rss = 0, heap = 0, objects = 0, sequences = 0, pool = 0, tweens = 0, waits = 0;
  for (const auto& [index, starts] : byLevel) {
    if (starts.size() < 2) continue;
    const Probe& a = starts.front();
    const Probe& warm = starts.size() > 2 ? starts[1] : starts.front();
    const Probe& b = starts.back();
    rss = std::max(rss, Growth(warm.rssMb, b.rssMb));
    heap = std::max(heap, Growth(warm.heapMb, b.heapMb));
    objects = std::max(objects, Growth(a.objects, b.objects));
    sequences = std::max(sequences, Growth(a.sequences, b.sequences));
    pool = std::max(pool, Growth(a.poolItems, b.poolItems));
    tweens = std::max(tweens, Growth(a.tweens, b.tweens));
    waits = std::max(waits, b.cachedWaits);
    std::printf("soak: level %d, cycle %d to %d: objects %+.1f %%, sequences %+.1f %%, pool items %+.1f %%, "
                "tweens %+.1f %%; cycle %d to %d: rss %+.1f %%, heap %+.1f %% (from cycle %d: rss %+.1f %%, heap %+.1f %%)\n",
                index, a.cycle, b.cycle, Growth(a.objects, b.objects), Growth(a.sequences, b.sequences),
                Growth(a.poolItems, b.poolItems), Growth(a.tweens, b.tweens), warm.cycle, b.cycle,
                Growth(warm.rssMb, b.rssMb), Growth(warm.heapMb, b.heapMb), a.cycle, Growth(a.rssMb, b.rssMb),
                Growth(a.heapMb, b.heapMb));
  }
  // The cached waits are bounded by design rather than flat: random delays
  // fill the cache up to its bound, then share a few spares.
  constexpr double kMostGrowth = 5.0;
  const bool flat = rss < kMostGrowth && heap < kMostGrowth && objects < kMostGrowth && sequences < kMostGrowth &&
                    pool < kMostGrowth && tweens < kMostGrowth &&
                    waits <= static_cast<double>(TarvelUtilities::kMostCached);
  std::printf("soak: %d cycles, %.0f s of game time: greatest growth rss %.1f %%, heap %.1f %%, objects %.1f %%, "
              "sequences %.1f %%, pool items %.1f %%, tweens %.1f %%; cached waits %.0f of at most %zu: %s\n",
              cycles, probes.empty() ? 0.0 : probes.back().gameSeconds, rss, heap, objects, sequences, pool, tweens,
              waits, TarvelUtilities::kMostCached, flat ? "PASS" : "FAIL (5 % or more)");
  std::fflush(stdout);
  if (finished && !flat) state.SkipWithError("a figure grew by 5 % or more over the cycles");
  state.counters["cycles"] = cycles;
  state.counters["rssGrowthPct"] = rss;
  state.counters["heapGrowthPct"] = heap;
  state.counters["objectGrowthPct"] = objects;
  state.counters["sequenceGrowthPct"] = sequences;
  state.counters["poolGrowthPct"] = pool;
  state.counters["tweenGrowthPct"] = tweens;
  state.counters["cachedWaits"] = waits;
  if (!probes.empty()) state.counters["rssLastMb"] = probes.back().rssMb;
}
BENCHMARK(BM_SoakManyCycles)->Arg(kDefaultCycles)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace hd::bench

BENCHMARK_MAIN();
