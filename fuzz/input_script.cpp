// An input script as --input reads it, its events fed to the input service
// of a headless world (a world of its own for each script, as each run of
// the game has: the service keeps every key it was told of).
#include "FuzzSupport.h"
#include "app/FrameRunner.h"
#include "app/InputScript.h"
#include "core/Input.h"
#include "platform/input/InstallInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::fuzz::QuietLog();
  const std::string path = hd::fuzz::WriteScratch("script.txt", data, size);
  const hd::InputScript script = hd::LoadInputScript(path);
  if (!script.error.empty()) return 0;
  struct {
    hd::World world;
    void Run(int frames) {
      for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60.0f);
    }
  } game;
  hd::InstallInput(game.world);
  hd::Input* input = game.world.Get<hd::Input>();
  if (!input) return 0;
  size_t fed = 0;
  for (const hd::ScriptEvent& e : script.events) {
    hd::FeedScriptEvent(game.world, e);
    if (++fed % 8 == 0) game.Run(1);
  }
  input->FeedPause(game.world, false);
  input->FeedPointerUp();
  game.Run(1);
  return 0;
}
