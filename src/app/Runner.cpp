#include "app/Runner.h"

#include <charconv>
#include <chrono>
#include <iostream>
#include <memory>

#include "app/ContentCheck.h"
#include "app/FramePacer.h"
#include "app/FrameRunner.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/Report.h"
#include "app/Services.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/Startup.h"
#include "core/World.h"
#include "platform/scene/SceneManagerImpl.h"
#include "platform/store/PrefsStores.h"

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

// The game moves in frames of 1/60 s, in the window too (FrameRunner,
// FramePacer), so that a run repeats exactly from its input.
constexpr long long kDefaultHeadlessFrames = 600;
// The bot's default: enough for a whole cycle of levels, an hour of game time.
constexpr long long kDefaultBotFrames = 216000;
// The exit code of a run whose bot gave up.
constexpr int kBotGaveUp = 3;

int Fail(const std::string& message) {
  std::cerr << "hoverdig: " << message << "\n";
  return 2;
}

bool IsNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// A replay is its script as --input, with the seed, scene and length the
// header names, unless given on the command line.
bool ApplyReplay(Options& o, const InputScript& script, std::string& error) {
  const ScriptHeader& h = script.header;
  if (!h.seed || h.scene.empty()) {
    error = o.replayPath + ": not a recording (it names no '# seed:' or no '# scene:'); play it with --input";
    return false;
  }
  if (!o.seedGiven) o.seed = *h.seed;
  if (!o.sceneGiven) {
    if (IsNumber(h.scene)) {
      auto [end, ec] = std::from_chars(h.scene.data(), h.scene.data() + h.scene.size(), o.scene);
      if (ec != std::errc() || end != h.scene.data() + h.scene.size()) {
        error = o.replayPath + ": '# scene: " + h.scene + "' is not a build index";
        return false;
      }
      o.scenePath.clear();
    } else {
      o.scenePath = h.scene;
    }
  }
  // Another build may play the same input differently: worth knowing when it does not match.
  if (!h.version.empty() && h.version != HD_VERSION)
    std::cerr << "hoverdig: " << o.replayPath << " was recorded by version " << h.version << ", this is "
              << HD_VERSION << "\n";
  if (o.frames < 0) o.frames = h.frames ? *h.frames : (script.events.empty() ? 0 : script.events.back().frame + 1);
  return true;
}

}  // namespace

int RunGame(const Options& given) {
  if (given.check) return RunContentCheck(ContentDir(given), std::cout);

  Options options = given;
  InputScript script;
  const std::string scriptPath = !options.replayPath.empty() ? options.replayPath : options.inputPath;
  if (!scriptPath.empty()) {
    script = LoadInputScript(scriptPath);
    if (!script.error.empty()) return Fail(script.error);
  }
  std::string error;
  if (!options.replayPath.empty() && !ApplyReplay(options, script, error)) return Fail(error);

  Log::Clear();
  World world;
  GameServices services;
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
    wo.width = options.width;
    wo.height = options.height;
    wo.contentDir = ContentDir(options);
    wo.safeArea = options.safeArea;
    wo.playerInput = options.replayPath.empty();
    wo.generatedDir = GeneratedDir(options);
    // Smoothed edges where the machine can afford them (see the option).
    wo.smoothEdgesIfAffordable = true;
    frontEnd = WindowFrontEnd::Create(world, wo, error);
    if (!frontEnd) return Fail(error);
  }
#else
  if (draws) return Fail("this build has no window; run with --headless");
#endif

  // Opened before anything runs, so that a bad path fails before the game does.
  std::unique_ptr<InputRecorder> recorder;
  if (!options.recordPath.empty()) {
    ScriptHeader header;
    header.seed = options.seed;
    header.scene = options.scenePath.empty() ? std::to_string(options.scene) : options.scenePath;
    header.version = HD_VERSION;
    const std::string save = options.memoryStore ? "an empty store (--memory-store)"
                                                 : (options.savePath.empty() ? DefaultSavePath() : options.savePath) +
                                                       " as it was when the run began";
    recorder = std::make_unique<InputRecorder>();
    if (!recorder->Open(options.recordPath, header, save, error)) return Fail(error);
  }
#if HD_HAS_INPUT
  Input* input = world.Get<Input>();
  if (input && recorder) input->SetObserver(recorder.get());
#endif

  // The start-up hooks run before the first scene, as on a device.
  Startup::RunAll(world);
  SceneManagerImpl& scenes = *services.scenes;
  const bool loaded =
      options.scenePath.empty() ? scenes.LoadScene(options.scene) : scenes.LoadSceneFile(options.scenePath);
  if (!loaded) {
#if HD_HAS_INPUT
    if (input) input->SetObserver(nullptr);
#endif
    const auto errors = Log::Lines(LogLevel::Error);
    return Fail(errors.empty() ? "the scene could not be loaded" : errors.back());
  }

  // A window plays until it is closed; anything else runs a set number of
  // frames.
  const bool untilClosed = !options.headless && options.frames < 0 && options.screenshotPath.empty();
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
  FrameRunner runner(world, script, recorder.get());
  bool botDone = false;
  auto more = [&] { return !botDone && (untilClosed || runner.frame() < frames); };
  // The bot feeds its input before each frame, as a player's hand would.
  auto runFrame = [&] {
#if HD_HAS_BOT
    if (bot) {
      bot->BeforeFrame();
      if ((botDone = bot->done())) return;
    }
#endif
    runner.RunFrame();
  };
#if HD_HAS_RENDER
  if (frontEnd) {
    // A screenshot is of an exact frame: one frame a picture, whatever the clock says.
    const bool framePerPicture = !options.screenshotPath.empty();
    // A replay shown in the window stays on its last frame until the window is closed.
    const bool holdEnd = !options.replayPath.empty() && !framePerPicture && !frontEnd->headless();
    FramePacer pacer;
    while ((more() || holdEnd) && frontEnd->PumpEvents()) {
      const int due = framePerPicture ? 1 : pacer.FramesFor(frontEnd->FrameSeconds());
      for (int i = 0; i < due && more(); ++i) runFrame();
      frontEnd->Render();
    }
  } else
#endif
  {
    while (more()) runFrame();
  }
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  world.prefs().Flush();
#if HD_HAS_INPUT
  if (input) input->SetObserver(nullptr);
#endif
  if (recorder && !recorder->Finish(runner.frame(), error)) return Fail(error);
  std::string botMember;
  int exitCode = 0;
#if HD_HAS_BOT
  if (bot) {
    bot->Finish();
    std::cout << bot->Summary() << std::flush;
    botMember = bot->ReportJson(runner.frame(), wallSeconds);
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
    if (!WriteReport(options.reportPath, BuildReport(world, runner.frame(), botMember)))
      return Fail(options.reportPath + ": cannot write the report");
  }
  return exitCode;
}

}  // namespace hd
