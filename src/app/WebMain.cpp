// The game in a page: the page's query string says what the command line
// says on the desktop (see WebQuery.h); the browser front end plays it on
// the page's animation frames. A run with frames=N ends after N fixed steps
// with the same report as --report, handed to the page (page/index.html
// shows it and keeps it as hoverdig.report for tests).
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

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
  size_t next = 0;
  World world;
  GameServices services;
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
  ParseResult parsed = ParseQuery(query, HD_CONTENT_DIR);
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
  web.contentDir = HD_CONTENT_DIR;
  game.frontEnd = WebFrontEnd::Create(game.world, web, error);
  if (!game.frontEnd) return Fail(error);

  Startup::RunAll(game.world);
  const bool loaded = game.options.scenePath.empty() ? game.services.scenes->LoadScene(game.options.scene)
                                                     : game.services.scenes->LoadSceneFile(game.options.scenePath);
  if (!loaded) {
    const auto errors = Log::Lines(LogLevel::Error);
    return Fail(errors.empty() ? "the scene could not be loaded" : errors.back());
  }

  const long long frames = game.options.frames;
  game.frontEnd->Run(
      [&game, frames](int64_t step) {
        if (frames >= 0 && step >= frames) return false;
        while (game.next < game.script.events.size() && game.script.events[game.next].frame <= step)
          FeedScriptEvent(game.world, game.script.events[game.next++]);
        return true;
      },
      [&game, frames] {
        game.world.prefs().Flush();
        Tell("onStats", game.frontEnd->StatsJson());
        Tell("onReport", BuildReport(game.world, frames));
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
