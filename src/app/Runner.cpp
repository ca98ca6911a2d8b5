#include "app/Runner.h"

#include <iostream>

#include "app/InputScript.h"
#include "app/Report.h"
#include "app/Services.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/Startup.h"
#include "core/World.h"
#include "platform/scene/SceneManagerImpl.h"

#if HD_HAS_RENDER
#include "platform/render/WindowFrontEnd.h"
#endif

namespace hd {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr long long kDefaultHeadlessFrames = 600;

int Fail(const std::string& message) {
  std::cerr << "hoverdig: " << message << "\n";
  return 2;
}

}  // namespace

int RunGame(const Options& options) {
  InputScript script;
  if (!options.inputPath.empty()) {
    script = LoadInputScript(options.inputPath);
    if (!script.error.empty()) return Fail(script.error);
  }
  Log::Clear();
  World world;
  GameServices services;
  std::string error;
  if (!InstallServices(world, options, services, error)) return Fail(error);

  // A window, or the same drawing offscreen when a headless run wants a
  // picture; a plain headless run draws nothing. Made after the world, so
  // destroyed before it.
  const bool draws = !options.headless || !options.screenshotPath.empty();
#if HD_HAS_RENDER
  std::unique_ptr<WindowFrontEnd> frontEnd;
  if (draws) {
    WindowOptions wo;
    wo.headless = options.headless;
    wo.contentDir = ContentDir(options);
    frontEnd = WindowFrontEnd::Create(world, wo, error);
    if (!frontEnd) return Fail(error);
  }
#else
  if (draws) return Fail("this build has no window; run with --headless");
#endif

  // The start-up hooks run before the first scene, as on a device.
  Startup::RunAll(world);
  SceneManagerImpl& scenes = *services.scenes;
  const bool loaded =
      options.scenePath.empty() ? scenes.LoadScene(options.scene) : scenes.LoadSceneFile(options.scenePath);
  if (!loaded) {
    const auto errors = Log::Lines(LogLevel::Error);
    return Fail(errors.empty() ? "the scene could not be loaded" : errors.back());
  }

  // A window plays until it is closed; anything else runs a set number of
  // frames of 1/60 s, so that runs repeat exactly.
  const bool untilClosed = !options.headless && options.frames < 0 && options.screenshotPath.empty();
  const bool fixedStep = options.headless || !options.screenshotPath.empty();
  const long long frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
  size_t next = 0;
  long long f = 0;
  for (; untilClosed || f < frames; ++f) {
#if HD_HAS_RENDER
    if (frontEnd && !frontEnd->PumpEvents()) break;
#endif
    while (next < script.events.size() && script.events[next].frame <= f) FeedScriptEvent(world, script.events[next++]);
#if HD_HAS_RENDER
    if (frontEnd) {
      if (!world.paused()) world.Tick(fixedStep ? kHeadlessFrame : frontEnd->FrameSeconds());
      frontEnd->Render();
      continue;
    }
#endif
    world.Tick(kHeadlessFrame);
  }
  world.prefs().Flush();
#if HD_HAS_RENDER
  if (frontEnd) {
    if (!options.screenshotPath.empty() && !frontEnd->SaveScreenshot(options.screenshotPath, error))
      return Fail(error);
    if (options.stats) std::cout << frontEnd->StatsText();
  }
#endif

  if (!options.reportPath.empty()) {
    if (!WriteReport(options.reportPath, BuildReport(world, f)))
      return Fail(options.reportPath + ": cannot write the report");
  }
  return 0;
}

}  // namespace hd
