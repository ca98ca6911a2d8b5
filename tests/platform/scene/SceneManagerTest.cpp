// The scene manager: the build list, loading at once and in the background,
// persistent objects, failed loads, and templates by name.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "SceneTestTypes.h"
#include "core/Log.h"
#include "platform/scene/SceneManagerImpl.h"

namespace hd::scenetest {
namespace {

const std::string kContent = HD_TESTS_DIR "/scenes";
// tests/scenes/build.json
constexpr int kBoot = 0, kLevelA = 1, kLevelB = 2, kDangling = 3, kFailsWhenBuilt = 4, kEscapes = 5;

// Ticks one frame; between frames, gives the loading thread a moment.
void Frame(World& world) {
  world.Tick(1 / 60.0f);
  std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Whether a test may go on waiting for the loading thread: a guard against
// hanging, generous so that a busy machine cannot trip it.
bool StillWaiting(std::chrono::steady_clock::time_point since) {
  return std::chrono::steady_clock::now() - since < std::chrono::seconds(60);
}

void TickUntilDone(World& world, AsyncLoad& load) {
  const auto since = std::chrono::steady_clock::now();
  while (!load.isDone() && StillWaiting(since)) Frame(world);
}

TEST(SceneManagerTest, LoadsByBuildIndexAndByPath) {
  World world;
  SceneManagerImpl scenes(kContent, world);
  EXPECT_EQ(world.sceneManager(), &scenes);
  EXPECT_EQ(scenes.SceneCount(), 6);

  ASSERT_TRUE(scenes.LoadScene(kLevelA));
  EXPECT_EQ(scenes.ActiveSceneBuildIndex(), kLevelA);
  EXPECT_EQ(world.activeScene().name, "level_a");
  EXPECT_NE(world.Find("LevelA"), nullptr);

  // A file opened by path takes its build index from the list, if it is there.
  ASSERT_TRUE(scenes.LoadSceneFile(kContent + "/level_b.json"));
  EXPECT_EQ(scenes.ActiveSceneBuildIndex(), kLevelB);
  EXPECT_EQ(world.Find("LevelA"), nullptr);
  ASSERT_TRUE(scenes.LoadSceneFile(kContent + "/good.json"));
  EXPECT_EQ(scenes.ActiveSceneBuildIndex(), -1);
}

TEST(SceneManagerTest, LoadsInTheBackgroundAndKeepsPersistentObjects) {
  World world;
  SceneManagerImpl scenes(kContent, world);
  ASSERT_TRUE(scenes.LoadScene(kLevelA));
  Ref<SceneObject> old = world.Find("LevelA");
  SceneObject* keeper = world.CreateObject("Keeper");
  world.MarkPersistent(keeper);
  auto* watcher = keeper->AddComponent<LoadWatcher>();
  world.Tick(1 / 60.0f);

  std::shared_ptr<AsyncLoad> load = scenes.LoadSceneAsync(kLevelB);
  watcher->load = load;
  watcher->newObject = "LevelB";
  EXPECT_FALSE(load->isDone());
  float last = 0;
  const auto since = std::chrono::steady_clock::now();
  while (!load->isDone() && StillWaiting(since)) {
    EXPECT_TRUE(load->ok());
    EXPECT_LE(load->progress(), 0.9f);
    EXPECT_GE(load->progress(), last);
    last = load->progress();
    EXPECT_TRUE(old);  // the old scene runs on until the new one is in place
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), kLevelA);
    Frame(world);
  }
  ASSERT_TRUE(load->isDone());
  EXPECT_TRUE(load->ok());
  EXPECT_FLOAT_EQ(load->progress(), 1);
  EXPECT_TRUE(watcher->sawReadyBeforeDone);
  EXPECT_FALSE(watcher->doneAndPlacedDisagree);  // done in exactly the frame the scene is in place
  EXPECT_FALSE(old);
  EXPECT_NE(world.Find("LevelB"), nullptr);
  EXPECT_EQ(scenes.ActiveSceneBuildIndex(), kLevelB);
  EXPECT_EQ(world.Find("Keeper"), keeper);
  EXPECT_TRUE(world.IsPersistent(keeper));
}

TEST(SceneManagerTest, LoadsAskedBackToBackCompleteInOrder) {
  World world;
  SceneManagerImpl scenes(kContent, world);
  Recorder::Calls().clear();
  auto first = scenes.LoadSceneAsync(kLevelA);
  auto second = scenes.LoadSceneAsync(kLevelB);
  uint64_t firstDone = 0, secondDone = 0;
  const auto since = std::chrono::steady_clock::now();
  while (!second->isDone() && StillWaiting(since)) {
    Frame(world);
    if (first->isDone() && !firstDone) firstDone = world.frameCount();
    if (second->isDone()) secondDone = world.frameCount();
  }
  ASSERT_TRUE(second->isDone());
  EXPECT_TRUE(first->ok());
  EXPECT_TRUE(second->ok());
  EXPECT_LT(firstDone, secondDone);
  EXPECT_EQ(scenes.ActiveSceneBuildIndex(), kLevelB);
  EXPECT_EQ(Recorder::Calls().front(), "awake LevelA");
}

TEST(SceneManagerTest, AFailedLoadLeavesTheCurrentSceneAsItWas) {
  World world;
  SceneManagerImpl scenes(kContent, world);
  ASSERT_TRUE(scenes.LoadScene(kLevelA));
  world.Tick(1 / 60.0f);
  Ref<SceneObject> level = world.Find("LevelA");
  Recorder::Calls().clear();

  for (int index : {kDangling, kFailsWhenBuilt, kEscapes, 99}) {
    SCOPED_TRACE(index);
    const size_t errors = Log::Count(LogLevel::Error);
    std::shared_ptr<AsyncLoad> load = scenes.LoadSceneAsync(index);
    TickUntilDone(world, *load);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->ok());
    EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
    EXPECT_FALSE(scenes.LoadScene(index));
    EXPECT_EQ(Log::Count(LogLevel::Error), errors + 2);
    EXPECT_TRUE(level);
    EXPECT_EQ(scenes.ActiveSceneBuildIndex(), kLevelA);
  }
  EXPECT_TRUE(Log::Contains("errors/dangling_ref.json: objects[1].components[0].buddy: no object with id path"));
  EXPECT_TRUE(Log::Contains("build.json: scenes[5]: \"../outside.json\" leaves the content folder"));
  EXPECT_TRUE(Log::Contains("no scene with build index 99 (build.json lists 6)"));
  EXPECT_TRUE(Recorder::Calls().empty());  // nothing of a failed scene ever woke
}

TEST(SceneManagerTest, ALoadAskedForInsideAFrameIsPlacedAtItsEnd) {
  World world;
  SceneManagerImpl scenes(kContent, world);
  ASSERT_TRUE(scenes.LoadScene(kBoot));
  auto* switcher = world.Find("Boot")->AddComponent<SceneSwitcher>();
  switcher->buildIndex = kLevelB;
  Ref<SceneSwitcher> alive = switcher;
  world.Tick(1 / 60.0f);
  EXPECT_FALSE(alive);  // freed with the boot scene, after its Update had returned
  EXPECT_EQ(scenes.ActiveSceneBuildIndex(), kLevelB);
  EXPECT_NE(world.Find("LevelB"), nullptr);
}

TEST(SceneManagerTest, ResourcesByNameAndTheirCopies) {
  World world;
  SceneManagerImpl scenes(kContent, world);
  ASSERT_TRUE(scenes.LoadScene(kBoot));
  const SceneObject* crate = scenes.LoadResource("crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(scenes.LoadResource("crate"), crate);  // read once
  EXPECT_FALSE(crate->activeInHierarchy());
  EXPECT_TRUE(world.FindAll<Gadget>(true).empty());  // kept out of every scene

  SceneObject* boot = world.Find("Boot");
  SceneObject* a = scenes.Instantiate("crate");
  SceneObject* b = scenes.Instantiate("crate", boot);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(b->parent(), boot);
  EXPECT_EQ(a->GetComponent<Gadget>()->lamp.Get(), a->FindChild("Lid")->GetComponent<Lamp>());
  EXPECT_EQ(b->GetComponent<Gadget>()->lamp.Get(), b->FindChild("Lid")->GetComponent<Lamp>());
  EXPECT_EQ(world.FindAll<Gadget>().size(), 2u);

  for (const char* bad : {"ghost", "../build", "/etc/passwd", "broken"}) {
    SCOPED_TRACE(bad);
    const size_t errors = Log::Count(LogLevel::Error);
    EXPECT_EQ(scenes.LoadResource(bad), nullptr);
    EXPECT_EQ(scenes.Instantiate(bad), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error), errors + 2);
  }
}

// The scenes themselves use gameplay types (their own tests load them);
// here: build.json reads cleanly and names files that are there.
TEST(SceneManagerTest, TheGamesOwnBuildListIsValid) {
  World world;
  const size_t errors = Log::Count(LogLevel::Error);
  SceneManagerImpl scenes(HD_CONTENT_DIR, world);
  EXPECT_EQ(Log::Count(LogLevel::Error), errors);
  ASSERT_GE(scenes.SceneCount(), 1);
  for (const std::string& entry : scenes.buildList()) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(entry.find(".."), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(HD_CONTENT_DIR) / entry));
  }
}

}  // namespace
}  // namespace hd::scenetest
