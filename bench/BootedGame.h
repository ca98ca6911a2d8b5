#pragma once
// The program's world and services, headless, opened on the boot scene as
// `hoverdig --headless` does: where the bot's benchmarks start playing.
#include <benchmark/benchmark.h>

#include <string>

#include "app/Options.h"
#include "app/Services.h"
#include "core/Startup.h"
#include "core/World.h"
#include "platform/scene/SceneManagerImpl.h"

namespace hd::bench {

// False (and the benchmark marked as failed) when the game could not start.
inline bool BootGame(World& world, GameServices& services, const Options& o, benchmark::State& state) {
  std::string error;
  if (!InstallServices(world, o, services, error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  Startup::RunAll(world);
  if (!services.scenes->LoadScene(0)) {
    state.SkipWithError("the boot scene did not load");
    return false;
  }
  return true;
}

}  // namespace hd::bench
