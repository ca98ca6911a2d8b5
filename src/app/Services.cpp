#include "app/Services.h"

#include <cstdlib>

#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "platform/store/PrefsStores.h"

#include "platform/scene/SceneManagerImpl.h"
#if HD_HAS_PHYSICS
#include "platform/physics/InstallPhysics.h"
#endif
#if HD_HAS_AUDIO
#include "platform/audio/InstallAudio.h"
#endif
#if HD_HAS_ANIM
#include "platform/anim/AnimationSystem.h"
#endif
#if HD_HAS_INPUT
#include "platform/input/InstallInput.h"
#endif
#if HD_HAS_UI
#include "platform/ui/UiSystem.h"
#endif
#if HD_HAS_VCAM
#include "platform/vcam/VirtualCameras.h"
#endif
#if HD_HAS_TWEEN
#include "platform/tween/TweenSystem.h"
#endif
#if HD_HAS_ANALYTICS
#include "platform/analytics/InstallAnalytics.h"
#endif
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserSave.h"
#endif

namespace hd {

std::string ContentDir(const Options& options) {
  if (!options.contentDir.empty()) return options.contentDir;
  if (const char* env = std::getenv("HOVERDIG_CONTENT"); env && *env) return env;
  return HD_CONTENT_DIR;
}

std::string GeneratedDir(const Options&) {
  // Whatever the content folder, pictures it does not hold itself come from
  // those this build made.
  if (const char* env = std::getenv("HOVERDIG_GENERATED"); env && *env) return env;
  return HD_GENERATED_DIR;
}

bool InstallServices(World& world, const Options& options, GameServices& out, std::string& error) {
  const std::string savePath = options.savePath.empty() ? DefaultSavePath() : options.savePath;
  if (options.memoryStore) {
    world.SetPrefs(std::make_shared<MemoryPrefsStore>());
  } else {
    std::unique_ptr<PrefsStore> store = OpenPrefsStore(savePath);
#ifdef __EMSCRIPTEN__
    store = KeepInBrowser(std::move(store));
#endif
    world.SetPrefs(std::shared_ptr<PrefsStore>(std::move(store)));
  }
  world.random().Seed(options.seed);
  if (options.headless)
    world.SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
  if (const auto& a = options.safeArea) world.safeArea = {(*a)[0], (*a)[1], (*a)[2], (*a)[3]};

  // Input first: its PollInput hook must run before anything reads the pointer.
#if HD_HAS_INPUT
  InstallInput(world);
#endif
#if HD_HAS_PHYSICS
  InstallPhysics(world);
#endif
#if HD_HAS_UI
  InstallUi(world);
#endif
#if HD_HAS_AUDIO
  InstallAudio(world, !options.headless, ContentDir(options));
#endif
#if HD_HAS_ANIM
  InstallAnimation(world);
#endif
#if HD_HAS_TWEEN
  InstallTweens(world);
#endif
#if HD_HAS_VCAM
  InstallVirtualCameras(world);
#endif
#if HD_HAS_ANALYTICS
  // A run on a throw-away store keeps its analytics in memory too; so does
  // the browser, where the outbox has no thread to write from and no
  // service to send to.
  bool analyticsInMemory = options.memoryStore;
#ifdef __EMSCRIPTEN__
  analyticsInMemory = true;
#endif
  if (analyticsInMemory)
    InstallAnalyticsRecorder(world);
  else
    InstallAnalytics(world, OutboxPathBeside(savePath));
#endif

  auto scenes = std::make_shared<SceneManagerImpl>(ContentDir(options), world);
  scenes->waitForReads = options.headless;
  if (scenes->buildList().empty()) {
    const auto errors = Log::Lines(LogLevel::Error);
    error = errors.empty() ? ContentDir(options) + "/build.json: no scenes listed" : errors.back();
    return false;
  }
  out.scenes = scenes;
  return true;
}

}  // namespace hd
