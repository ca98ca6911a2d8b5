// Start-up: the persistent group made once from its resource.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/Startup.h"
#include "core/World.h"
#include "shell/FakeScenes.h"
#include "shell/GlobalManager.h"
#include "shell/LevelManager.h"

namespace hd {
namespace {

using test::FakeScenes;

// A stand-in for the resource: the manager with a level manager below.
std::unique_ptr<SceneObject> MakeGroupResource() {
  auto root = std::make_unique<SceneObject>("GlobalManager");
  root->AddComponent<GlobalManager>();
  auto child = std::make_unique<SceneObject>("LevelManager");
  child->AddComponent<LevelManager>();
  root->AttachChild(std::move(child));
  return root;
}

TEST(GlobalManagerTest, AMissingResourceIsLoggedAndNothingIsMade) {
  Log::SetEcho(false);
  Log::Clear();
  World world;
  FakeScenes scenes(world);
  Startup::RunAll(world);
  EXPECT_TRUE(Log::Contains("Global Manager Prefab is Null, Check the (Resources) folder!"));
  EXPECT_FALSE(GlobalManager::Instance);
  EXPECT_TRUE(world.persistentScene().roots().empty());
}

TEST(GlobalManagerTest, TheGroupIsMadeOnceAndOutlivesSceneLoads) {
  World world;
  FakeScenes scenes(world);
  scenes.resources["GlobalManager"] = MakeGroupResource();
  Startup::RunAll(world);
  GlobalManager* live = GlobalManager::Instance.Get();
  ASSERT_TRUE(live);
  EXPECT_TRUE(world.IsPersistent(live->object()));
  LevelManager* levels = LevelManager::Instance.Get();
  ASSERT_TRUE(levels);

  // A second copy removes itself before its level manager ever wakes.
  Startup::RunAll(world);
  world.Tick(1 / 60.f);
  EXPECT_EQ(GlobalManager::Instance.Get(), live);
  EXPECT_EQ(LevelManager::Instance.Get(), levels);
  EXPECT_EQ(world.persistentScene().roots().size(), 1u);

  scenes.Place(0);
  scenes.Place(2);
  EXPECT_EQ(GlobalManager::Instance.Get(), live);
  EXPECT_EQ(LevelManager::Instance.Get(), levels);
}

}  // namespace
}  // namespace hd
