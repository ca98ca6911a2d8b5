/*
 * Keeps a tree of objects that own their children and components, and derives world pose and
 * effective activity from local values and the chain of parents. Changes to pose or place go
 * through Touch, which stamps the object and, when a watch lies at or below it, queues its handle
 * for TakeWatchedMoves. Switching activity ends in SetActiveInHierarchy, which marks the affected
 * subtree before any component hook runs. SetParent joins both paths: it moves ownership, restores
 * the world pose if asked, then settles activity under the new parent.
 */
#include "core/SceneObject.h"

#include <algorithm>
#include <memory>

#include "core/World.h"

namespace hd {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}

SceneObject::~SceneObject() {
  // Children first, then components, so nothing outlives what it hangs on.
  children_.clear();
  components_.clear();
}

World* SceneObject::world() const {
  // Every object of a tree carries its root's scene (AttachChild and the
  // scene moves set it for the whole tree), so no walk up is needed.
  if (scene_ && scene_->world()) return scene_->world();
  return World::Current();
}

// ---------------------------------------------------------------- active state

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root counts as having an active parent once it is in a scene. Under an inactive parent only
  // activeSelf_ changes and no hook runs.
  const bool parentOn = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
  const bool should = active && parentOn;
  if (should != activeInHierarchy_) SetActiveInHierarchy(should);
}

// Brings a component up in the order Awake, OnEnable, then Start queue or frame list. Each flag is
// set before its hook, so a hook that leads back here does not run it twice.
void SceneObject::StartComponent(Component& c) {
  if (!activeInHierarchy_ || c.destroyQueued_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    if (!activeInHierarchy_) return;  // Awake switched the object off
  }
  if (c.enabled_ && !c.live_) {
    c.live_ = true;
    World* w = world();
    c.OnEnable();
    // OnEnable may have switched the component off again; it must then not be enlisted.
    if (!c.live_) return;
    if (c.started_) {
      w->Enlist(c);
    } else if (!c.startQueued_) {
      w->QueueStart(c);
    }
  }
}

void SceneObject::SetActiveInHierarchy(bool on) {
  // Flags first for the whole subtree, so hooks see every object of the
  // subtree as active (or not); then the hooks, parents before children.
  // The list is one kept per depth of nesting (a hook may switch others),
  // so a pooled piece switched on and off allocates nothing.
  thread_local std::vector<std::unique_ptr<std::vector<SceneObject*>>> lists;
  thread_local size_t depth = 0;
  // Lists are held by pointer so that `changed` stays valid when a nested call grows the outer
  // vector.
  if (lists.size() <= depth) lists.push_back(std::make_unique<std::vector<SceneObject*>>());
  std::vector<SceneObject*>& changed = *lists[depth];
  changed.clear();
  struct Nest {
    size_t& d;
    explicit Nest(size_t& depth) : d(depth) { ++d; }
    ~Nest() { --d; }
  } nest(depth);
  MarkTree(*this, on, changed);
  World* w = world();
  for (SceneObject* o : changed) {
    if (o->activeInHierarchy_ != on) continue;  // a hook switched it back
    // By index: a hook may add a component, which can reallocate components_.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (on) {
        o->StartComponent(c);
        if (!o->activeInHierarchy_) break;
      } else if (c.live_) {
        c.live_ = false;
        w->Delist(c);
        if (auto* b = dynamic_cast<Behaviour*>(&c)) b->StopAllSequences();
        c.OnDisable();
      }
    }
  }
}

// A child whose own flag is off was inactive before and stays so, hence its subtree is skipped.
// Parents are pushed before children, which gives the hooks their order.
void SceneObject::MarkTree(SceneObject& o, bool on, std::vector<SceneObject*>& changed) {
  if (o.activeInHierarchy_ == on) return;
  o.activeInHierarchy_ = on;
  changed.push_back(&o);
  for (auto& c : o.children_)
    if (c->activeSelf_) MarkTree(*c, on, changed);
}

// ---------------------------------------------------------------- hierarchy

SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* cur = this;
  // Each part is matched against direct children and the first match wins: "a/b" looks for a here,
  // then for b under it. An empty path returns this object.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : cur->children_)
      if (c->name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::root() {
  SceneObject* r = this;
  while (r->parent_) r = r->parent_;
  return r;
}

// An object counts as a child of itself, and a null ancestor gives false; SetParent uses this to
// refuse cycles.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void SceneObject::RebuildChildList() {
  childList_.clear();
  childList_.reserve(children_.size());
  for (const auto& c : children_) childList_.push_back(c.get());
}

// Counting on the ancestors too lets Touch on any of them see a watch below without walking down
// the tree.
void SceneObject::WatchTransform() {
  for (SceneObject* o = this; o; o = o->parent_) ++o->watchedBelow_;
}

void SceneObject::UnwatchTransform() {
  for (SceneObject* o = this; o; o = o->parent_)
    if (o->watchedBelow_) --o->watchedBelow_;
}

void SceneObject::QueueWatchedMove() {
  moveQueued_ = true;
  watchedMoves_.push_back(handle());
}

void SceneObject::TakeWatchedMoves(std::vector<Handle>& out) {
  out.clear();
  // The swap leaves the storage of `out` for the next round of moves. Clearing moveQueued_ lets
  // each object queue again.
  out.swap(watchedMoves_);
  for (const Handle h : out)
    if (auto* o = static_cast<SceneObject*>(HandleTable::Get().Resolve(h))) o->moveQueued_ = false;
}

void SceneObject::AttachChild(std::unique_ptr<SceneObject> child) {
  // The watches under the child now count here and above.
  for (SceneObject* o = this; o; o = o->parent_) o->watchedBelow_ += child->watchedBelow_;
  child->parent_ = this;
  // One stamp on the child is enough for its whole tree, since transformStamp takes the newest
  // stamp up the parent chain.
  child->Touch();
  child->SetSceneRecursive(scene_);
  children_.push_back(std::move(child));
  RebuildChildList();
}

// Returns ownership, or null if `child` is not a direct child. The scene pointer is left as it
// was, and SetParent relies on that to find the root list.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == child) {
      std::unique_ptr<SceneObject> out = std::move(*it);
      children_.erase(it);
      RebuildChildList();
      for (SceneObject* o = this; o; o = o->parent_)
        o->watchedBelow_ -= o->watchedBelow_ < out->watchedBelow_ ? o->watchedBelow_ : out->watchedBelow_;
      out->parent_ = nullptr;
      out->Touch();
      return out;
    }
  }
  return nullptr;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this))) return;
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();

  std::unique_ptr<SceneObject> self;
  if (parent_) {
    self = parent_->DetachChild(this);
  } else if (scene_) {
    auto& roots = scene_->roots_;
    for (auto it = roots.begin(); it != roots.end(); ++it)
      if (it->get() == this) {
        self = std::move(*it);
        roots.erase(it);
        break;
      }
  }
  if (!self) return;  // not owned by anything we know: leave it be

  if (newParent) {
    newParent->AttachChild(std::move(self));
  } else if (scene_) {
    scene_->roots_.push_back(std::move(self));
    Touch();
  } else {
    self.release();  // unreachable: a root without a scene has no owner to return to
  }

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Divides out the parent's scale per axis: world scale 2 under a parent of 4 stores 0.5. A
    // zero parent axis stores the world value to avoid dividing by zero.
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    Touch();
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  // Settled after the pose is final, so hooks run by the change of parent see the object where it
  // ends up.
  const bool should = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr);
  if (should != activeInHierarchy_) SetActiveInHierarchy(should);
}

// ---------------------------------------------------------------- transform

Vec3 SceneObject::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat SceneObject::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 SceneObject::lossyScale() const {
  if (!parent_) return localScale_;
  return Vec3::Scale(parent_->lossyScale(), localScale_);
}

// Scale, then rotate, then move, repeated up to the root. With scale 2 and x position 1,
// unrotated, local x 3 becomes 7.
Vec3 SceneObject::TransformPoint(const Vec3& local) const {
  Vec3 p = localRotation_ * Vec3::Scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down: in the same case world x 7 gives (7 - 1) / 2 = 3. An
// axis scaled to zero gives 0.
Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = localRotation_.Inverse() * (p - localPosition_);
  return {localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0,
          localScale_.z != 0 ? p.z / localScale_.z : 0};
}

void SceneObject::SetPosition(const Vec3& worldPosition) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
  Touch();
}

void SceneObject::SetRotation(const Quat& worldRotation) {
  localRotation_ = parent_ ? (parent_->rotation().Inverse() * worldRotation).Normalized() : worldRotation;
  Touch();
}

void SceneObject::LookAt(const Vec3& worldTarget, const Vec3& up) {
  Vec3 dir = worldTarget - position();
  // Closer than 1e-6 units there is no usable direction, so the rotation is kept.
  if (dir.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, up));
}

// ---------------------------------------------------------------- components

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // Owner and list entry are set before the hooks, which may look the component up. On an inactive
  // object the hooks wait until it is switched on.
  c->object_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_) StartComponent(*c);
  return c;
}

}  // namespace hd
