#include "shell/GlobalManager.h"

#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Startup.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(GlobalManager, Behaviour) {}

struct GlobalManagerStartup {
  static void Run(World& world) { GlobalManager::SpawnGlobalManager(world); }
};
HD_STARTUP(GlobalManagerStartup::Run);

void GlobalManager::SpawnGlobalManager(World& world) {
  SceneManager* scenes = world.sceneManager();
  const SceneObject* prefab = scenes ? scenes->LoadResource("GlobalManager") : nullptr;
  if (!prefab) {
    Log::Error("Global Manager Prefab is Null, Check the (Resources) folder!");
    return;
  }
  world.Instantiate(*prefab);
}

void GlobalManager::Awake() {
  GlobalManager* live = Instance.Get();
  if (live && live != this) {
    // Off first, so that the copy's level manager and the rest never wake
    // and take the managers' Instance fields from the live group.
    object()->SetActive(false);
    world().Destroy(object());
    return;
  }
  Instance = this;
  world().MarkPersistent(object());
}

}  // namespace hd
