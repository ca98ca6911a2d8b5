#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/Quat.h"
#include "core/Vec3.h"

namespace hd {

class SceneObject;

// A scene load running in the background: progress reaches 0.9 while the
// file is read and the objects made, and isDone turns true in the frame the
// new scene is in place.
class AsyncLoad {
 public:
  virtual ~AsyncLoad() = default;
  virtual float progress() const = 0;
  virtual bool isDone() const = 0;
  // False once the load has failed (the current scene then stays).
  virtual bool ok() const = 0;
};

// Scenes by build index, and resources (templates) by name.
class SceneManager {
 public:
  virtual ~SceneManager() = default;

  virtual int SceneCount() const = 0;
  virtual int ActiveSceneBuildIndex() const = 0;
  // Starts loading; the new scene replaces the active one when done.
  virtual std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex) = 0;
  // Loads at once; false (and one error line) when it fails.
  virtual bool LoadScene(int buildIndex) = 0;

  // A template by name (content/resources/<name>.json), kept off-scene and
  // never active; null (and one error line) when there is none or it is bad.
  virtual const SceneObject* LoadResource(std::string_view name) = 0;
  // A copy of a resource placed in the active scene (or under `parent`).
  virtual SceneObject* Instantiate(std::string_view resourceName, SceneObject* parent = nullptr) = 0;
};

}  // namespace hd
