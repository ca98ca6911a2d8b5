#include "app/Services.h"

#include <cstdlib>

#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "platform/store/PrefsStores.h"

#if HD_HAS_SCENE
#include "platform/scene/SceneManagerImpl.h"
#endif

namespace hd {

std::string ContentDir(const Options& options) {
  if (!options.contentDir.empty()) return options.contentDir;
  if (const char* env = std::getenv("HOVERDIG_CONTENT"); env && *env) return env;
  return HD_CONTENT_DIR;
}

bool InstallServices(World& world, const Options& options, GameServices& out, std::string& error) {
  if (options.memoryStore) {
    world.SetPrefs(std::make_shared<MemoryPrefsStore>());
  } else {
    const std::string path = options.savePath.empty() ? DefaultSavePath() : options.savePath;
    world.SetPrefs(std::shared_ptr<PrefsStore>(OpenPrefsStore(path)));
  }
  world.random().Seed(options.seed);
  if (options.headless) world.SetScreenSize({1280, 720});

#if HD_HAS_SCENE
  auto scenes = std::make_shared<SceneManagerImpl>(world, ContentDir(options));
  if (!scenes->ok()) {
    error = scenes->error();
    return false;
  }
  out.scenes = scenes;
#else
  (void)out;
  error = "this build has no scene loader";
  return false;
#endif
  return true;
}

}  // namespace hd
