#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/PrefsStore.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "core/TimedSequence.h"
#include "core/Vec2.h"

namespace hd {

class World;
class SceneManager;

// The objects of one loaded scene (or of the persistent group).
class Scene {
 public:
  std::string name;
  int buildIndex = -1;
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  World* world() const { return world_; }

 private:
  friend class World;
  friend class SceneObject;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  World* world_ = nullptr;
};

// A screen rectangle in pixels, origin at the bottom left.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// A platform service that takes part in the frame. Each hook runs at its
// place in World::Tick, systems in the order they were added.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void PollInput(World&) {}                   // 1. before anything else
  virtual void StepPhysics(World&, float /*dt*/) {}   // 2. after every FixedUpdate of a step
  virtual void AfterPhysicsStep(World&) {}            // 2. deliver contacts and triggers
  virtual void BeforeUpdate(World&, float /*dt*/) {}  // 3. after the Starts, before every Update
  virtual void BeforeSequences(World&) {}             // 4. after every Update, before the timed sequences
  virtual void Animate(World&, float /*dt*/) {}       // 5. animation, tweens, UI, before LateUpdate
  virtual void AfterLateUpdate(World&, float /*dt*/) {}  // 5. cameras, after every LateUpdate
  virtual void EndFrame(World&) {}                    // 6. after deferred destruction
};

// The running game: scenes, clocks, the frame loop and the services.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of this process (the most recently made one that is alive).
  static World* Current();

  // --- frame
  // One frame of `frameSeconds` unscaled time, in the order documented in World.cpp.
  void Tick(float frameSeconds);
  uint64_t frameCount() const { return frame_; }

  // --- clocks
  double time() const { return time_; }                   // game clock, scaled
  double unscaledTime() const { return unscaledTime_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  // At most this many physics steps run in one frame; the rest of a long
  // frame's time is dropped so a slow frame cannot snowball.
  int maxStepsPerFrame = 8;

  // --- platform facts
  int targetFrameRate = -1;
  int systemMemorySize() const { return systemMemoryMB_; }  // MB, read from the OS
  void SetSystemMemorySize(int mb) { systemMemoryMB_ = mb; }
  Vec2 screenSize{1280, 720};
  ScreenRect safeArea{0, 0, 1280, 720};
  void SetScreenSize(Vec2 size, bool resetSafeArea = true);

  // --- scenes and objects
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return persistent_; }
  // A new object in the active scene (or under `parent`), active at once.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Puts a tree built off-scene into a scene (default: the active one) and runs its hooks.
  SceneObject* AddToScene(std::unique_ptr<SceneObject> root, Scene* scene = nullptr);
  // Replaces the active scene: the old one's objects are destroyed, then the
  // new roots are placed, every Awake before any Start.
  void ReplaceActiveScene(std::string name, int buildIndex, std::vector<std::unique_ptr<SceneObject>> roots);
  // Moves an object's root into the persistent group: it survives scene changes.
  void MarkPersistent(SceneObject* object);
  bool IsPersistent(const SceneObject* object) const;

  // Deferred to the end of the frame.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Frees now (scene teardown, tests); never call from inside that object's hooks.
  void DestroyImmediate(SceneObject* object);

  // Copies an object tree (every registered component with its scene-data
  // fields; references inside the tree point at the copies).
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  // The copy alone, not placed in any scene, no hooks run.
  std::unique_ptr<SceneObject> Clone(const SceneObject& original);

  // --- look-ups over every active object of every scene
  template <class T>
  T* FindFirst(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  SceneObject* Find(std::string_view name) const;

  // --- application pause: reaches every behaviour; the store flushes on pause
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // --- services
  template <class S>
  S* Get() const {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  // Keeps the service for the world's life; replaces any earlier one of the same kind.
  template <class S>
  S* Set(std::shared_ptr<S> service) {
    S* raw = service.get();
    services_[typeid(S)] = std::shared_ptr<void>(std::move(service), raw);
    return raw;
  }
  void AddSystem(WorldSystem* system);
  void RemoveSystem(WorldSystem* system);
  // The system of kind S, made, kept as a service and added to the frame on first use.
  template <class S>
  S& SystemOf() {
    if (S* s = Get<S>()) return *s;
    S* s = Set(std::make_shared<S>());
    AddSystem(s);
    return *s;
  }

  PrefsStore& prefs();
  void SetPrefs(std::shared_ptr<PrefsStore> prefs);
  Random& random() { return random_; }
  SequenceScheduler& sequences() { return sequences_; }
  SceneManager* sceneManager() const { return sceneManager_; }
  void SetSceneManager(SceneManager* manager) { sceneManager_ = manager; }

  // Internal: behaviours joining and leaving the per-frame lists.
  void Enlist(Component& c);
  void Delist(Component& c);
  void QueueStart(Component& c);

 private:
  friend class SceneObject;
  void RunStarts();
  void FlushDestroyed();
  void DestroyNow(SceneObject* object);
  void CompactTickLists();
  template <class F>
  void ForEachObject(F&& f, bool includeInactive) const;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene persistent_;

  std::vector<Behaviour*> tick_[3];  // Update, FixedUpdate, LateUpdate; null where removed
  size_t tickHoles_ = 0;
  std::vector<Handle> startQueue_;
  std::vector<Handle> destroyQueue_;
  std::vector<WorldSystem*> systems_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::shared_ptr<PrefsStore> prefs_;
  SceneManager* sceneManager_ = nullptr;
  SequenceScheduler sequences_;
  Random random_;

  uint64_t frame_ = 0;
  double time_ = 0, unscaledTime_ = 0, fixedAccumulator_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  int systemMemoryMB_ = 0;
  bool paused_ = false;
  bool inTick_ = false;
};

template <class F>
void World::ForEachObject(F&& f, bool includeInactive) const {
  struct Walk {
    static bool Go(SceneObject& o, F& f, bool inactive) {
      if (!inactive && !o.activeInHierarchy()) return true;
      if (!f(o)) return false;
      for (size_t i = 0; i < o.childCount(); ++i)
        if (!Go(*o.GetChild(i), f, inactive)) return false;
      return true;
    }
  };
  for (const Scene* s : {static_cast<const Scene*>(active_), &persistent_}) {
    if (!s) continue;
    for (const auto& root : s->roots())
      if (!Walk::Go(*root, f, includeInactive)) return;
  }
}

template <class T>
T* World::FindFirst(bool includeInactive) const {
  T* found = nullptr;
  ForEachObject(
      [&](SceneObject& o) {
        for (const auto& c : o.components())
          if (auto* t = dynamic_cast<T*>(c.get())) {
            found = t;
            return false;
          }
        return true;
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObject(
      [&](SceneObject& o) {
        for (const auto& c : o.components())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return true;
      },
      includeInactive);
  return out;
}

}  // namespace hd
