// The game in a page: the page's query string says what the command line
// says on the desktop (see WebQuery.h); the browser front end plays it on
// the page's animation frames, each moving the game on as a window's
// picture does (FramePacer, FrameRunner). A run with frames=N ends after N
// frames with the same report as --report, handed to the page
// (page/index.html shows it and keeps it as hoverdig.report for tests).
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/FramePacer.h"
#include "app/FrameRunner.h"
#include "app/InputScript.h"
#include "app/Report.h"
#include "app/Services.h"
#include "app/WebQuery.h"
#include "core/Log.h"
#include "core/Startup.h"
#include "core/World.h"
#include "platform/scene/SceneManagerImpl.h"
#include "platform/web/BrowserSave.h"
#include "platform/web/WebFrontEnd.h"

namespace hd {
namespace {

// Everything the page's loop uses; it outlives main, which returns as soon
// as the loop is set going.
struct PageGame {
  Options options;
  InputScript script;
  World world;
  GameServices services;
  FramePacer pacer;
  std::unique_ptr<FrameRunner> runner;
  std::unique_ptr<WebFrontEnd> frontEnd;  // destroyed before the world
};

void Tell(const char* hook, const std::string& text) {
  EM_ASM({ Module[UTF8ToString($0)](UTF8ToString($1)); }, hook, text.c_str());
}

int Fail(const std::string& message) {
  Tell("onFailure", message);
  return 2;
}

int Start(PageGame& game, const std::string& query) {
  PageChoices page;
  ParseResult parsed = ParseQuery(query, HD_CONTENT_DIR, &page);
  if (!parsed.error.empty()) return Fail(parsed.error);
  game.options = parsed.options;
  if (!game.options.inputPath.empty()) {
    game.script = LoadInputScript(game.options.inputPath);
    if (!game.script.error.empty()) return Fail(game.script.error);
  }
  // The save file goes where the page keeps a folder in IndexedDB.
  setenv("XDG_DATA_HOME", kBrowserSaveFolder, 1);
  Log::Clear();
  std::string error;
  if (!InstallServices(game.world, game.options, game.services, error)) return Fail(error);
  WebOptions web;
  web.contentDir = ContentDir(game.options);
  web.generatedDir = GeneratedDir(game.options);
  web.pictureScale = page.pictureScale;
  game.frontEnd = WebFrontEnd::Create(game.world, web, error);
  if (!game.frontEnd) return Fail(error);

  Startup::RunAll(game.world);
  const bool loaded = game.options.scenePath.empty() ? game.services.scenes->LoadScene(game.options.scene)
                                                     : game.services.scenes->LoadSceneFile(game.options.scenePath);
  if (!loaded) {
    const auto errors = Log::Lines(LogLevel::Error);
    return Fail(errors.empty() ? "the scene could not be loaded" : errors.back());
  }

  game.runner = std::make_unique<FrameRunner>(game.world, game.script, nullptr);
  // Without frames=N the page plays until it is closed (or Quit).
  const long long frames = game.options.frames;
  game.frontEnd->Run(
      [&game, frames](float seconds) {
        auto more = [&] { return frames < 0 || game.runner->frame() < frames; };
        const int due = game.pacer.FramesFor(seconds);
        for (int i = 0; i < due && more(); ++i) game.runner->RunFrame();
        return more();
      },
      [&game](WebFrontEnd::End end) {
        game.world.prefs().Flush();
        Tell("onStats", game.frontEnd->StatsJson());
        Tell("onReport", BuildReport(game.world, game.runner->frame()));
        if (end == WebFrontEnd::End::Quit) Tell("onQuit", "");
      });
  Tell("onStarted", "");
  return 0;
}

}  // namespace
}  // namespace hd

int main(int argc, char** argv) {
  static hd::PageGame game;
  return hd::Start(game, argc > 1 ? argv[1] : "");
}
