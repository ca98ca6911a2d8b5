#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Component.h"
#include "core/Quat.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "core/Vec3.h"

namespace hd {

class Scene;
class World;

// An object of a scene: a transform in a hierarchy, an active flag, a layer,
// a tag and components. It owns its children and its components.
class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
  uint32_t layerBit() const { return 1u << layer_; }

  // --- active state
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- hierarchy
  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return childList_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  SceneObject* FindChild(std::string_view name) const;  // direct children, then "a/b" paths
  // Moves this object under `parent` (null: to the scene root). With
  // worldPositionStays the world pose is kept, else the local one.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  SceneObject* root();
  bool IsChildOf(const SceneObject* ancestor) const;
  // Takes ownership of a tree built off-scene (loaders, copies). Runs no
  // hooks: the world does when the tree becomes active.
  void AttachChild(std::unique_ptr<SceneObject> child);
  Scene* scene() const { return scene_; }
  World* world() const;

  // --- transform (local values are stored; world values derived)
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
  }
  void SetLocalRotation(const Quat& r) {
    localRotation_ = r;
    Touch();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
  }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetPosition(const Vec3& worldPosition);
  void SetRotation(const Quat& worldRotation);
  void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetPosition(p);
    SetRotation(r);
  }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  void SetForward(const Vec3& f) { SetRotation(Quat::LookRotation(f, Vec3::Up())); }

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return rotation().Inverse() * world; }
  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  // Turns by Euler degrees about the object's own axes.
  void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }
  void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3::Up());

  // Grows whenever this object's world pose may have changed (its own local
  // pose, any parent's, or its place in the hierarchy), so that a service
  // can skip objects that did not move without computing their pose.
  uint64_t transformStamp() const {
    uint64_t stamp = stamp_;
    for (const SceneObject* p = parent_; p; p = p->parent_) stamp = stamp > p->stamp_ ? stamp : p->stamp_;
    return stamp;
  }

  // For a pass that moves many objects in a row: one stamp for the whole
  // pass, taken before it, and each move marked with it. Every object the
  // pass moves still reads newer than anything taken before the pass, and
  // any move after the pass newer again; the pass itself reads no stamps.
  // (A fresh stamp per move would chain every move to the last through
  // the clock.)
  static uint64_t NewTransformStamp() { return ++transformClock_; }
  void SetLocalPosition(const Vec3& p, uint64_t passStamp) {
    localPosition_ = p;
    Touch(passStamp);
  }
  void SetLocalRotation(const Quat& r, uint64_t passStamp) {
    localRotation_ = r;
    Touch(passStamp);
  }

  // A service that must hear of every change to this object's world pose
  // (its own move, a parent's, a new parent) watches it, so that it never
  // has to poll objects that stand still. A change to a watched object, or
  // to any object above one, queues the object changed, once until taken.
  // Watches count: every Watch is undone by one Unwatch on the same object.
  void WatchTransform();
  void UnwatchTransform();
  bool transformWatchedBelow() const { return watchedBelow_ != 0; }
  // The objects queued since the last call, by handle (some may be gone).
  static void TakeWatchedMoves(std::vector<Handle>& out);

  // --- components
  template <class T, class... A>
  T* AddComponent(A&&... args);
  Component* AddComponent(std::unique_ptr<Component> component);  // already typed (loader, clone)

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool CompareTag(std::string_view t) const { return tag == t; }

 private:
  friend class World;
  friend class Scene;
  friend class Component;

  void Touch() { Touch(++transformClock_); }
  void Touch(uint64_t stamp) {
    stamp_ = stamp;
    if (watchedBelow_ && !moveQueued_) QueueWatchedMove();
  }
  void QueueWatchedMove();
  void SetActiveInHierarchy(bool active);
  static void MarkTree(SceneObject& o, bool on, std::vector<SceneObject*>& changed);
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
  void SetSceneRecursive(Scene* scene);
  void RebuildChildList();
  void StartComponent(Component& c);  // runs the hooks a fresh component is due

  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<SceneObject*> childList_;
  std::vector<std::unique_ptr<Component>> components_;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  alignas(64) Vec3 localPosition_;  // the pose and its stamp share one cache line
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  uint64_t stamp_ = ++transformClock_;
  static inline uint64_t transformClock_ = 0;  // main thread only, like every object change
  static inline std::vector<Handle> watchedMoves_;
  uint32_t watchedBelow_ = 0;  // watches on this object and everything under it
  bool moveQueued_ = false;    // in watchedMoves_
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once placed in a scene with active parents
  bool destroyQueued_ = false;
};

}  // namespace hd

#include "core/SceneObject.inl"
