// The build list: read, its paths resolved inside the content folder, and
// the first two scenes it names loaded.
#include "FuzzSupport.h"
#include "platform/scene/SceneManagerImpl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::fuzz::QuietLog();
  const std::filesystem::path& content = hd::fuzz::ScratchContent();
  const std::string scene = "{ \"objects\": [ { \"name\": \"Fuzzed\" } ] }";
  hd::fuzz::WriteScratch("content/scenes/fuzzed.json", reinterpret_cast<const uint8_t*>(scene.data()), scene.size());
  hd::fuzz::WriteScratch("content/build.json", data, size);
  hd::World world;
  hd::SceneManagerImpl scenes(content, world);
  const int count = std::min(scenes.SceneCount(), 2);
  for (int i = 0; i < count; ++i) scenes.LoadScene(i);
  scenes.LoadScene(count);  // one past the end
  return 0;
}
