#pragma once
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/SceneManager.h"
#include "core/World.h"

namespace hd {

class TemplateLibrary;
struct PlanResult;

// Scenes from content/build.json by build index, scene files by path, and
// templates from content/resources by name.
//
// Loading in the background: the file is read and parsed on a worker thread
// (progress 0 -> 0.9); the objects are made on the main thread, at the start
// of a frame (the input step), and replace the active scene. A load whose
// reading finished is placed in the frame after the one that saw it finish,
// so a loading screen always sees 0.9 for at least one frame; isDone turns
// true (and progress 1) in the frame the new scene is in place. Loads
// requested back to back complete in request order, at most one scene
// placed per frame. A load that fails logs one error, reports isDone with
// ok() false (so a waiting loading screen is not stuck forever; its
// progress stays where it was) and leaves the current scene running; a
// request for a build index that does not exist fails the same way, in its
// turn.
//
// The manager registers itself with the world (as its scene manager and as a
// frame system) and must be destroyed before the world.
class SceneManagerImpl final : public SceneManager, public WorldSystem {
 public:
  SceneManagerImpl(std::filesystem::path contentDir, World& world);
  ~SceneManagerImpl() override;
  SceneManagerImpl(const SceneManagerImpl&) = delete;
  SceneManagerImpl& operator=(const SceneManagerImpl&) = delete;

  int SceneCount() const override;
  int ActiveSceneBuildIndex() const override;
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex) override;
  // Called from inside a frame (a behaviour's Update, a button), the scene
  // is made at once (so a bad file still fails here) but put in place at
  // the end of that frame, the way Destroy is: the calling behaviour must
  // not be freed under its own feet.
  bool LoadScene(int buildIndex) override;
  const SceneObject* LoadResource(std::string_view name) override;
  SceneObject* Instantiate(std::string_view resourceName, SceneObject* parent = nullptr) override;

  // A scene file by path (test fixtures, --scene path.json). Its build index
  // is the one the build list gives that file, else -1.
  bool LoadSceneFile(const std::filesystem::path& file);
  std::shared_ptr<AsyncLoad> LoadSceneFileAsync(const std::filesystem::path& file);

  // The scene paths of build.json (relative to the content folder); empty,
  // after one error line, when build.json cannot be read.
  const std::vector<std::string>& buildList() const { return buildList_; }
  const std::filesystem::path& contentDir() const { return contentDir_; }

  // Headless runs wait for a background read the frame after it was asked
  // for, so that a load always takes the same frames whatever the machine.
  bool waitForReads = false;

  void PollInput(World& world) override;
  void EndFrame(World& world) override;

 private:
  struct Target {  // a scene to load: its file and what it is called
    std::filesystem::path file;
    std::string name;
    int buildIndex = -1;
    std::string error;  // set when there is no such scene
  };
  struct Job;  // a background load waiting for its turn (SceneManagerImpl.cpp)
  struct Placement {
    std::string name;
    int buildIndex;
    std::vector<std::unique_ptr<SceneObject>> roots;
  };

  Target ByIndex(int buildIndex) const;
  Target ByFile(const std::filesystem::path& file) const;
  std::shared_ptr<AsyncLoad> Start(Target target);
  bool LoadNow(const Target& target);
  // Builds a read scene and puts it in place; false (and one error line) on a fault.
  bool Place(const Target& target, PlanResult& read, bool deferred);
  void Finish(Job& job, bool ok);

  World& world_;
  std::filesystem::path contentDir_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::vector<std::string> buildList_;
  std::unordered_map<std::string, std::unique_ptr<SceneObject>> resources_;
  std::deque<std::unique_ptr<Job>> jobs_;
  std::vector<Placement> deferred_;  // synchronous loads made inside a frame
  bool inFrame_ = false;
};

}  // namespace hd
