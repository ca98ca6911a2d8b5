// hoverdig --check on a content folder whose one scene holds N objects,
// each with an unknown key: N faults, each noted once and weighed against
// the loader's other faults. Goal: the time grows with N, not N squared
// (a broken or hostile file may hold a great many faults).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ContentCheck.h"
#include "core/Log.h"

namespace hd::bench {
namespace fs = std::filesystem;

fs::path BrokenContent(int64_t objects) {
  const fs::path dir = fs::temp_directory_path() / ("hoverdig-check-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << "{ \"scenes\": [ \"scenes/broken.json\" ] }";
  std::ofstream scene(dir / "scenes" / "broken.json");
  scene << "{ \"objects\": [";
  for (int64_t i = 0; i < objects; ++i) scene << (i ? ", " : "") << "{ \"name\": \"o\", \"colour" << i << "\": 1 }";
  scene << "] }";
  return dir;
}

void BM_CheckManyFaults(benchmark::State& state) {
  Log::SetEcho(false);
  const fs::path dir = BrokenContent(state.range(0));
  for (auto _ : state) {
    ContentCheck check(dir);
    check.Run();
    if (static_cast<int64_t>(check.lines().size()) != state.range(0)) state.SkipWithError("a fault was not noted once");
    benchmark::DoNotOptimize(check.lines().data());
  }
  state.SetComplexityN(state.range(0));
  fs::remove_all(dir);
}
BENCHMARK(BM_CheckManyFaults)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace hd::bench

BENCHMARK_MAIN();
