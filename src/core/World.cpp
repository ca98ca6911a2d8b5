/*
 * Runs the game frame by frame and manages the lifetime of scene objects. Tick advances the
 * clocks, then takes systems, behaviours and timed sequences through fixed phases, with deferred
 * destruction near the end. Components wait in startQueue_ until RunStarts calls Start and Enlist
 * puts them on the per-frame lists; Delist leaves null holes there, which CompactTickLists closes
 * once the loops are over. The start and destroy queues hold handles, so an entry whose object has
 * died meanwhile is skipped. Scenes own their root objects, and DestroyNow runs the closing hooks
 * before it frees a tree.
 */
#include "core/World.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <unordered_map>

#include "core/GameEvent.h"
#include "core/Log.h"

namespace hd {
namespace {

// Set by the constructor. The destructor clears it only if it still points to the dying world, so
// destroying an older world does not unset a newer one.
World* gCurrent = nullptr;

// Used until the app hands the world a real store, so that a bare world in a
// test still keeps its keys.
class FallbackPrefs final : public PrefsStore {
 public:
  bool Has(std::string_view key) const override { return values_.count(std::string(key)) > 0; }
  int32_t Get(std::string_view key, int32_t def) const override {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? def : it->second;
  }
  void Set(std::string_view key, int32_t value) override { values_[std::string(key)] = value; }
  void Delete(std::string_view key) override { values_.erase(std::string(key)); }
  // Nothing to write out: the keys live in memory and go with the store.
  bool FlushNow() override { return true; }
  std::vector<std::pair<std::string, int32_t>> All() const override { return {values_.begin(), values_.end()}; }

 private:
  std::map<std::string, int32_t> values_;
};

int ReadSystemMemoryMB() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kb = 0;
  // Takes a name and a number from each line; ignore drops the rest, such as the unit. A MemTotal
  // of 2048000 kB gives 2000 MB. A missing file, or a line of another shape, ends the loop and
  // leads to the default.
  while (in >> key >> kb) {
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    in.ignore(256, '\n');
  }
  return 4096;  // unknown: assume a capable device
}

}  // namespace

World::World() : systemMemoryMB_(ReadSystemMemoryMB()) {
  scenes_.push_back(std::make_unique<Scene>());
  active_ = scenes_.back().get();
  active_->world_ = this;
  active_->name = "Untitled";
  persistent_.world_ = this;
  persistent_.name = "Persistent";
  tick_[0].reserve(1024);
  tick_[1].reserve(256);
  tick_[2].reserve(256);
  gCurrent = this;
}

World::~World() {
  // Sequences go before the objects they may work on. Systems, preferences and services outlast
  // the objects, so closing hooks can still reach them, and the flush comes late enough to include
  // what those hooks stored.
  sequences_.Clear();
  for (Scene* s : {active_, &persistent_}) {
    while (!s->roots_.empty()) DestroyNow(s->roots_.back().get());
  }
  // OnDestroy and OnDisable may have started new sequences.
  sequences_.Clear();
  systems_.clear();
  if (prefs_) prefs_->Flush();
  services_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

World* World::Current() { return gCurrent; }

// ---------------------------------------------------------------- clocks

void World::SetFixedDeltaTime(float seconds) {
  // A step of 0 or less would never advance physics; keep a sane floor.
  fixedDeltaTime_ = seconds > 0.0001f ? seconds : 0.0001f;
}

// At 0 the scaled clock stands still and adds no time for physics, but Update and LateUpdate still
// run, with a deltaTime of 0.
void World::SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

void World::SetScreenSize(Vec2 size, bool resetSafeArea) {
  screenSize = size;
  // A caller that passes false keeps the old safe area and sets its own.
  if (resetSafeArea) safeArea = {0, 0, size.x, size.y};
}

// ---------------------------------------------------------------- the frame

void World::Tick(float frameSeconds) {
  if (frameSeconds < 0) frameSeconds = 0;
  inTick_ = true;
  ++frame_;
  unscaledDeltaTime_ = frameSeconds;
  unscaledTime_ += frameSeconds;
  deltaTime_ = frameSeconds * timeScale_;
  time_ += deltaTime_;
  // Sequences started anywhere in this frame count their waits from it.
  sequences_.SetClock(frame_, time_, unscaledTime_);

  // 1. Input.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollInput(*this);

  // 2. Physics: whole fixed steps of the scaled time; FixedUpdate, the step,
  //    then trigger and contact callbacks. Pending Starts run first so that a
  //    behaviour's Start always comes before its first FixedUpdate.
  RunStarts();
  // Time short of a whole step carries over: with steps of 0.02 s, a 0.05 s frame runs two and
  // leaves about 0.01 s for the next frame.
  fixedAccumulator_ += deltaTime_;
  int steps = 0;
  while (fixedAccumulator_ >= fixedDeltaTime_ && steps < maxStepsPerFrame) {
    fixedAccumulator_ -= fixedDeltaTime_;
    ++steps;
    // The count is taken before the loop, so behaviours enlisted during it wait for the next pass.
    // Those removed during it leave a null slot, which keeps the other indices valid.
    const size_t n = tick_[1].size();
    for (size_t i = 0; i < n; ++i)
      if (Behaviour* b = tick_[1][i]) b->FixedUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->StepPhysics(*this, fixedDeltaTime_);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterPhysicsStep(*this);
  }
  // At the step limit the backlog is dropped: with 8 steps of 0.02 s, a 1 s frame simulates 0.16 s
  // and loses the rest. A remainder shorter than one step is kept.
  if (steps == maxStepsPerFrame && fixedAccumulator_ >= fixedDeltaTime_) fixedAccumulator_ = 0;

  // 3. Start for behaviours that have not started (made during the physics
  //    callbacks), then every Update.
  RunStarts();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeUpdate(*this, deltaTime_);
  {
    const size_t n = tick_[0].size();
    for (size_t i = 0; i < n; ++i)
      if (Behaviour* b = tick_[0][i]) b->Update();
  }

  // 4. Timed sequences whose wait is over, in start order.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeSequences(*this);
  sequences_.Tick(frame_, time_, unscaledTime_);

  // 5. Animation, tweens and UI; every LateUpdate; the camera brain.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(*this, deltaTime_);
  {
    const size_t n = tick_[2].size();
    for (size_t i = 0; i < n; ++i)
      if (Behaviour* b = tick_[2][i]) b->LateUpdate();
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterLateUpdate(*this, deltaTime_);

  // 6. Deferred destruction; then the front end draws.
  FlushDestroyed();
  // Compaction moves entries, so it has to wait until no loop over the lists is running.
  if (tickHoles_ > 0) CompactTickLists();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame(*this);
  inTick_ = false;
}

void World::RunStarts() {
  // Starts may create objects whose Start is then due too: run until none is left.
  size_t next = 0;
  while (next < startQueue_.size()) {
    Handle h = startQueue_[next++];
    auto* c = dynamic_cast<Component*>(HandleTable::Get().Resolve(h));
    if (!c) continue;
    // Cleared even if the component is skipped below, so that it can be queued again when it is
    // next switched on.
    c->startQueued_ = false;
    if (!c->live_ || c->started_) continue;
    // Set before the call, so a component that gets queued again from within its own Start is not
    // started twice.
    c->started_ = true;
    c->Start();
    // Start may have switched the component off, in which case it must not join the lists.
    if (c->live_) Enlist(*c);
  }
  startQueue_.clear();
}

void World::QueueStart(Component& c) {
  c.startQueued_ = true;
  startQueue_.push_back(c.handle());
}

// Bit k of tickMask_ stands for tick_[k]: a mask of 5 joins the Update and LateUpdate lists. An
// index of 0 or more means already listed, so repeated calls add no duplicates. The cast requires
// that a component with any of these bits set is a Behaviour.
void World::Enlist(Component& c) {
  if (!(c.tickMask_ & 7u) || !c.started_) return;  // no per-frame hook
  auto* b = static_cast<Behaviour*>(&c);
  for (int k = 0; k < 3; ++k) {
    if (!(c.tickMask_ & (1u << k)) || c.tickIndex_[k] >= 0) continue;
    c.tickIndex_[k] = static_cast<int32_t>(tick_[k].size());
    tick_[k].push_back(b);
  }
}

// Writes null instead of erasing, so a behaviour can leave while Tick walks the list, and the
// stored indices of the others stay right. Calling it for an unlisted component does nothing.
void World::Delist(Component& c) {
  for (int k = 0; k < 3; ++k) {
    if (c.tickIndex_[k] < 0) continue;
    tick_[k][static_cast<size_t>(c.tickIndex_[k])] = nullptr;
    c.tickIndex_[k] = -1;
    ++tickHoles_;
  }
}

// Closes the holes while keeping the call order: A, null, B becomes A, B, and B's stored index
// goes from 2 to 1. The stored index must follow each move, or a later Delist would clear another
// behaviour's slot.
void World::CompactTickLists() {
  for (int k = 0; k < 3; ++k) {
    auto& list = tick_[k];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      Behaviour* b = list[r];
      if (!b) continue;
      b->tickIndex_[k] = static_cast<int32_t>(w);
      list[w++] = b;
    }
    list.resize(w);
  }
  tickHoles_ = 0;
}

// ---------------------------------------------------------------- objects

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(std::move(name));
  SceneObject* raw = obj.get();
  if (parent) {
    parent->AttachChild(std::move(obj));
    // Under an inactive parent the new object stays inactive too.
    if (parent->activeInHierarchy_) raw->SetActiveInHierarchy(true);
  } else {
    AddToScene(std::move(obj));
  }
  return raw;
}

SceneObject* World::AddToScene(std::unique_ptr<SceneObject> root, Scene* scene) {
  if (!scene) scene = active_;
  SceneObject* raw = root.get();
  raw->parent_ = nullptr;
  raw->SetSceneRecursive(scene);
  scene->roots_.push_back(std::move(root));
  // Activation comes last because it runs hooks, which should find the tree owned by its scene and
  // with its scene pointers set. A root switched off by its own flag is placed without being
  // activated.
  if (raw->activeSelf_) raw->SetActiveInHierarchy(true);
  return raw;
}

void World::ReplaceActiveScene(std::string name, int buildIndex, std::vector<std::unique_ptr<SceneObject>> roots) {
  // The Scene object is reused, so references from activeScene() stay valid. The persistent group
  // is not touched.
  Scene* old = active_;
  while (!old->roots_.empty()) DestroyNow(old->roots_.back().get());
  old->name = std::move(name);
  old->buildIndex = buildIndex;
  // Raw pointers in file order: ownership moves to the scene below, leaving the entries of roots
  // empty.
  std::vector<SceneObject*> placed;
  for (auto& r : roots) {
    placed.push_back(r.get());
    r->parent_ = nullptr;
    r->SetSceneRecursive(old);
    old->roots_.push_back(std::move(r));
  }
  // Mark everything first so that every Awake sees the whole scene, then run
  // the hooks in file order.
  std::vector<SceneObject*> changed;
  for (SceneObject* r : placed)
    if (r->activeSelf_) SceneObject::MarkTree(*r, true, changed);
  // An earlier hook may have switched off an object further on, hence the checks before and within
  // the component loop. Indexing lets a hook add components to the object during the loop.
  for (SceneObject* o : changed) {
    if (!o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      o->StartComponent(*o->components_[i]);
      if (!o->activeInHierarchy_) break;
    }
  }
}

// Moves the whole tree, so marking a child takes its root and siblings along. Does nothing for
// null, for a root in no scene or for one that is already persistent.
void World::MarkPersistent(SceneObject* object) {
  if (!object) return;
  SceneObject* r = object->root();
  Scene* from = r->scene_;
  if (!from || from == &persistent_) return;
  auto& roots = from->roots_;
  for (auto it = roots.begin(); it != roots.end(); ++it) {
    if (it->get() == r) {
      std::unique_ptr<SceneObject> owned = std::move(*it);
      roots.erase(it);
      owned->SetSceneRecursive(&persistent_);
      persistent_.roots_.push_back(std::move(owned));
      return;
    }
  }
}

bool World::IsPersistent(const SceneObject* object) const {
  if (!object) return false;
  const SceneObject* r = object;
  while (r->parent_) r = r->parent_;
  return r->scene_ == &persistent_;
}

// The flag makes repeated calls harmless. A request made outside Tick waits for the end of the
// next frame.
void World::Destroy(SceneObject* object) {
  if (!object || object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyQueue_.push_back(object->handle());
}

void World::Destroy(Component* component) {
  if (!component || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  destroyQueue_.push_back(component->handle());
}

void World::DestroyImmediate(SceneObject* object) {
  if (object) DestroyNow(object);
}

void World::FlushDestroyed() {
  // OnDestroy may destroy more: run until the queue is empty.
  size_t next = 0;
  while (next < destroyQueue_.size()) {
    Object* o = HandleTable::Get().Resolve(destroyQueue_[next++]);
    if (!o) continue;
    if (auto* obj = dynamic_cast<SceneObject*>(o)) {
      DestroyNow(obj);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
      // A single component goes through the same order as a whole object: off the lists, sequences
      // stopped, OnDisable, then OnDestroy if it ever woke. Its owner stays in place.
      SceneObject* owner = c->object_;
      if (c->live_) {
        c->live_ = false;
        Delist(*c);
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->StopAllSequences();
        c->OnDisable();
      }
      if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
      if (owner) {
        auto& list = owner->components_;
        for (auto it = list.begin(); it != list.end(); ++it)
          if (it->get() == c) {
            // Taken out before the erase, so the destructor runs when the owner's list no longer
            // holds the component.
            std::unique_ptr<Component> dying = std::move(*it);
            list.erase(it);
            break;
          }
      }
    }
  }
  destroyQueue_.clear();
}

// The hooks run while the tree is still attached and allocated; it is detached and freed last.
// Must not be called from a hook of the same object, which would then return into freed memory.
void World::DestroyNow(SceneObject* object) {
  // Switch the subtree off (OnDisable), then OnDestroy for everything that woke.
  if (object->activeInHierarchy_) object->SetActiveInHierarchy(false);
  struct Walk {
    static void Go(SceneObject& o, World& w) {
      // Children come first, so a parent's OnDestroy runs after those of its descendants.
      for (size_t i = 0; i < o.children_.size(); ++i) Go(*o.children_[i], w);
      for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        w.Delist(c);
        if (auto* b = dynamic_cast<Behaviour*>(&c)) b->StopAllSequences();
        if (c.awoken_ && !c.destroyed_) {
          // Set before the call, so OnDestroy runs at most once per component.
          c.destroyed_ = true;
          c.OnDestroy();
        }
      }
    }
  };
  Walk::Go(*object, *this);
  std::unique_ptr<SceneObject> owned;
  if (object->parent_) {
    owned = object->parent_->DetachChild(object);
  } else if (object->scene_) {
    auto& roots = object->scene_->roots_;
    for (auto it = roots.begin(); it != roots.end(); ++it)
      if (it->get() == object) {
        owned = std::move(*it);
        roots.erase(it);
        break;
      }
  }
  // Frees the whole subtree. An object with neither parent nor scene was not taken over above and
  // stays with its holder.
  owned.reset();
}

// Walks depth first, parents before children, the active scene before the persistent group. The
// first match wins, returning false ends the walk, and inactive subtrees are skipped. Gives null
// if nothing matches.
SceneObject* World::Find(std::string_view name) const {
  SceneObject* found = nullptr;
  ForEachObject(
      [&](SceneObject& o) {
        if (o.name != name) return true;
        found = &o;
        return false;
      },
      false);
  return found;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  ForEachObject(
      [&](SceneObject& o) {
        if (o.tag != tag) return true;
        found = &o;
        return false;
      },
      false);
  return found;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  ForEachObject(
      [&](SceneObject& o) {
        if (o.tag == tag) out.push_back(&o);
        return true;
      },
      false);
  return out;
}

// ---------------------------------------------------------------- pause

void World::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  // FindAll collects the behaviours of active objects first, so a handler can add objects without
  // disturbing a running walk. The flush comes after the handlers, so it covers what they store.
  for (Behaviour* b : FindAll<Behaviour>()) b->OnApplicationPause(paused);
  if (paused) prefs().Flush();
}

// ---------------------------------------------------------------- services

void World::AddSystem(WorldSystem* system) {
  // Keeps a bare pointer, so the system must outlive its registration. Adding it again changes
  // neither the list nor the hook order.
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) { std::erase(systems_, system); }

// Creates the in-memory store on first use, so callers get a valid reference even before SetPrefs.
PrefsStore& World::prefs() {
  if (!prefs_) prefs_ = std::make_shared<FallbackPrefs>();
  return *prefs_;
}

// Keys already held by the previous store are not copied over, so call this before anything is
// saved. After a null argument, the next prefs() call makes a new in-memory store.
void World::SetPrefs(std::shared_ptr<PrefsStore> prefs) { prefs_ = std::move(prefs); }

}  // namespace hd
