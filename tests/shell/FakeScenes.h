// A scene manager for shell tests: loads finish when the test says (or at
// the end of the frame they were asked in), and each build index becomes an
// empty scene, or what a factory makes for it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace hd::test {

class FakeLoad : public AsyncLoad {
 public:
  float progress() const override { return progressValue; }
  bool isDone() const override { return done; }
  bool ok() const override { return good; }
  int buildIndex = -1;
  float progressValue = 0;
  bool done = false;
  bool good = true;
};

class FakeScenes : public SceneManager, public WorldSystem {
 public:
  using Factory = std::function<std::vector<std::unique_ptr<SceneObject>>()>;

  explicit FakeScenes(World& world) : world_(world) {
    world.SetSceneManager(this);
    world.AddSystem(this);
  }
  ~FakeScenes() override {
    world_.RemoveSystem(this);
    world_.SetSceneManager(nullptr);
  }

  int SceneCount() const override { return 5; }
  int ActiveSceneBuildIndex() const override { return world_.activeScene().buildIndex; }
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex) override {
    auto load = std::make_shared<FakeLoad>();
    load->buildIndex = buildIndex;
    if (buildIndex < 0 || buildIndex >= SceneCount()) load->good = false;
    requested.push_back(buildIndex);
    pending.push_back(load);
    return load;
  }
  bool LoadScene(int buildIndex) override {
    Place(buildIndex);
    return true;
  }
  const SceneObject* LoadResource(std::string_view name) override {
    auto it = resources.find(std::string(name));
    return it == resources.end() ? nullptr : it->second.get();
  }
  SceneObject* Instantiate(std::string_view name, SceneObject* parent) override {
    const SceneObject* r = LoadResource(name);
    return r ? world_.Instantiate(*r, parent) : nullptr;
  }

  // Loads in progress finish at the end of the frame unless held.
  void EndFrame(World&) override {
    if (hold) return;
    CompleteAll();
  }
  void CompleteAll() {
    auto loads = std::move(pending);
    pending.clear();
    for (auto& load : loads) {
      if (!load->good) continue;
      Place(load->buildIndex);
      load->progressValue = 1;
      load->done = true;
    }
  }
  void Place(int buildIndex) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    if (auto it = factories.find(buildIndex); it != factories.end()) roots = it->second();
    world_.ReplaceActiveScene("scene" + std::to_string(buildIndex), buildIndex, std::move(roots));
  }

  std::vector<int> requested;
  std::vector<std::shared_ptr<FakeLoad>> pending;
  std::map<int, Factory> factories;
  std::map<std::string, std::unique_ptr<SceneObject>> resources;
  bool hold = false;

 private:
  World& world_;
};

}  // namespace hd::test
