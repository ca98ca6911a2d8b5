// A template file, named by a scene and copied by the real loader (also
// at run time, through Instantiate), then three frames.
#include "FuzzSupport.h"
#include "platform/scene/SceneManagerImpl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::fuzz::QuietLog();
  const std::filesystem::path& content = hd::fuzz::ScratchContent();
  hd::fuzz::WriteScratch("content/resources/fuzzed.json", data, size);
  const std::string scene = "{ \"objects\": [ { \"template\": \"fuzzed\", \"id\": \"copy\" } ] }";
  hd::fuzz::WriteScratch("content/scenes/fuzzed.json", reinterpret_cast<const uint8_t*>(scene.data()), scene.size());
  // A fresh scene manager each time: it keeps the templates it has read.
  static hd::fuzz::GameWorld game(nullptr, content.string());
  if (!game.ok) return 0;
  hd::SceneManagerImpl scenes(content, game.world);
  if (scenes.LoadScene(0)) game.Run(2);
  if (scenes.Instantiate("fuzzed")) game.Run(1);
  game.Reset();
  return 0;
}
