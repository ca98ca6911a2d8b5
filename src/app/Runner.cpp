#include "app/Runner.h"

#include <chrono>
#include <iostream>
#include <memory>

#include "app/InputScript.h"
#include "app/Report.h"
#include "app/Services.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/Startup.h"
#include "core/World.h"
#include "platform/scene/SceneManagerImpl.h"

#if HD_HAS_INPUT
#include "core/Input.h"
#endif
#if HD_HAS_RENDER
#include "platform/render/WindowFrontEnd.h"
#endif
#if HD_HAS_BOT
#include "bot/Bot.h"
#endif

namespace hd {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr long long kDefaultHeadlessFrames = 600;
// The bot's default: enough for a whole cycle of levels, an hour of game time.
constexpr long long kDefaultBotFrames = 216000;
// The exit code of a run whose bot gave up.
constexpr int kBotGaveUp = 3;

int Fail(const std::string& message) {
  std::cerr << "hoverdig: " << message << "\n";
  return 2;
}

void Feed(World& world, const ScriptEvent& e) {
  const bool pause = e.kind == ScriptEvent::Kind::Pause || e.kind == ScriptEvent::Kind::Resume;
#if HD_HAS_INPUT
  // The same path as the window's: a pause also lets go of the pointer.
  if (Input* input = world.Get<Input>()) {
    switch (e.kind) {
      case ScriptEvent::Kind::Down: input->FeedPointerDown(e.position); break;
      case ScriptEvent::Kind::Move: input->FeedPointerMove(e.position); break;
      case ScriptEvent::Kind::Up: input->FeedPointerUp(); break;
      case ScriptEvent::Kind::Key: input->FeedKey(e.key, e.keyDown); break;
      case ScriptEvent::Kind::Pause: input->FeedPause(world, true); break;
      case ScriptEvent::Kind::Resume: input->FeedPause(world, false); break;
    }
    return;
  }
#endif
  if (pause) world.SetPaused(e.kind == ScriptEvent::Kind::Pause);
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
  const long long frames =
      options.frames >= 0 ? options.frames : (options.bot ? kDefaultBotFrames : kDefaultHeadlessFrames);
#if HD_HAS_BOT
  std::unique_ptr<Bot> bot;
  if (options.bot) {
    BotSettings settings;
    settings.seed = options.seed;
    bot = std::make_unique<Bot>(world, settings);
  }
#else
  if (options.bot) return Fail("this build has no bot");
#endif
  const auto wallStart = std::chrono::steady_clock::now();
  size_t next = 0;
  long long f = 0;
  for (; untilClosed || f < frames; ++f) {
#if HD_HAS_RENDER
    if (frontEnd && !frontEnd->PumpEvents()) break;
#endif
    while (next < script.events.size() && script.events[next].frame <= f) Feed(world, script.events[next++]);
#if HD_HAS_BOT
    if (bot) {
      bot->BeforeFrame();
      if (bot->done()) break;
    }
#endif
#if HD_HAS_RENDER
    if (frontEnd) {
      if (!world.paused()) world.Tick(fixedStep ? kHeadlessFrame : frontEnd->FrameSeconds());
      frontEnd->Render();
      continue;
    }
#endif
    world.Tick(kHeadlessFrame);
  }
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  world.prefs().Flush();
  std::string botMember;
  int exitCode = 0;
#if HD_HAS_BOT
  if (bot) {
    bot->Finish();
    std::cout << bot->Summary() << std::flush;
    botMember = bot->ReportJson(f, wallSeconds);
    if (bot->gaveUp()) exitCode = kBotGaveUp;
  }
#else
  (void)wallSeconds;
#endif
#if HD_HAS_RENDER
  if (frontEnd) {
    if (!options.screenshotPath.empty() && !frontEnd->SaveScreenshot(options.screenshotPath, error))
      return Fail(error);
    if (options.stats) std::cout << frontEnd->StatsText();
  }
#endif

  if (!options.reportPath.empty()) {
    if (!WriteReport(options.reportPath, BuildReport(world, f, botMember)))
      return Fail(options.reportPath + ": cannot write the report");
  }
  return exitCode;
}

}  // namespace hd
