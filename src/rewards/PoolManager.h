#pragma once
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Quat.h"
#include "core/Ref.h"
#include "core/Vec3.h"
#include "rewards/ObjectPoolItem.h"

namespace hd {

class SceneObject;

// Ready-made, switched-off copies of templates, looked up by the template's
// tag. A copy is handed out by switching it on and comes back when its user
// switches it (or a parent) off; copies are never destroyed.
class PoolManager : public Behaviour {
 public:
  static inline Ref<PoolManager> instance;  // the newest pool manager

  std::vector<ObjectPoolItem> itemsToPool;  // order of pre-filling and of the expansion search
  std::vector<Ref<SceneObject>> pooledObjects;  // every copy made, oldest first

  // A free copy for the tag, switched on; null when none is free and none may be made.
  SceneObject* Instantiate(std::string_view tag);
  SceneObject* Instantiate(std::string_view tag, const Vec3& position, const Quat& rotation);
  // A free or newly made copy, still switched off; null as above.
  SceneObject* GetPooledObject(std::string_view tag);

  void Awake() override;
  void Start() override;

 private:
  // A switched-off copy of the template under `parent` (the scene root when null).
  SceneObject* MakeCopy(const SceneObject& original, SceneObject* parent);
};

}  // namespace hd
