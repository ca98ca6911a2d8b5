// A flush of 40 changed keys on a save file: about what one busy frame of
// digging writes (tiles, energy, currencies). Goal: at most 2 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Log.h"
#include "platform/store/PrefsStores.h"

namespace {

void BM_FlushFortyChangedKeys(benchmark::State& state) {
  namespace fs = std::filesystem;
  hd::Log::SetEcho(false);
  const fs::path dir = fs::temp_directory_path() / ("hd_store_bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    auto store = hd::SqlitePrefsStore::Open((dir / "save.db").string()).store;
    if (!store) {
      state.SkipWithError("cannot open the save file");
      return;
    }
    // A level's worth of keys already in the file, as in a real save.
    for (int n = 0; n < 600; ++n) store->Set("TILE_" + std::to_string(n), 1);
    store->Flush();

    std::vector<std::string> keys;
    for (int n = 0; n < 40; ++n) keys.push_back("TILE_" + std::to_string(n * 7));
    int32_t value = 0;
    for (auto _ : state) {
      ++value;
      for (const std::string& key : keys) store->Set(key, value);
      if (!store->Flush()) state.SkipWithError("flush failed");
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_FlushFortyChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
