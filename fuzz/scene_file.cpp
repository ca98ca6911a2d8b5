// A scene file through the real loader and builder, placed in a headless
// game world with every service, then three frames.
#include "FuzzSupport.h"
#include "platform/scene/SceneManagerImpl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::fuzz::QuietLog();
  const std::string path = hd::fuzz::WriteScratch("content/scenes/fuzzed.json", data, size);
  static hd::fuzz::GameWorld game(nullptr, hd::fuzz::ScratchContent().string());
  if (game.ok && game.services.scenes->LoadSceneFile(path)) game.Run(3);
  game.Reset();
  return 0;
}
