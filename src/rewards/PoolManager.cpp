/*
 * Fills the pool with switched-off copies when its scene starts and afterwards hands them out by
 * tag. Both Instantiate overloads go through GetPooledObject, which searches the existing copies
 * first and makes a new one only when a matching item may expand. No list of copies in use is
 * kept: a copy's active state alone tells whether it is free.
 */
#include "rewards/PoolManager.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "rewards/SwitchedOffCopy.h"

namespace hd {

HD_RECORD(ObjectPoolItem) {
  type.Field("objectToPool", &ObjectPoolItem::objectToPool)
      .Field("amountToPool", &ObjectPoolItem::amountToPool)
      .Field("shouldExpand", &ObjectPoolItem::shouldExpand);
}

HD_COMPONENT(PoolManager, Behaviour) { type.Field("itemsToPool", &PoolManager::itemsToPool); }

void PoolManager::Awake() { instance = this; }

void PoolManager::Start() {
  pooledObjects.clear();
  size_t total = 0;
  // A negative amount counts as zero; cast as it is, -1 would turn into a huge reservation.
  for (const ObjectPoolItem& item : itemsToPool) total += item.amountToPool > 0 ? static_cast<size_t>(item.amountToPool) : 0;
  pooledObjects.reserve(total);
  for (const ObjectPoolItem& item : itemsToPool) {
    const SceneObject* original = item.objectToPool.Get();
    if (!original) continue;
    for (int32_t i = 0; i < item.amountToPool; ++i) pooledObjects.emplace_back(MakeCopy(*original, object()));
  }
}

SceneObject* PoolManager::MakeCopy(const SceneObject& original, SceneObject* parent) {
  return MakeSwitchedOffCopy(world(), original, parent);
}

// Does not reserve what it returns: until the caller switches the copy on, a second call with the
// same tag gets the same one.
SceneObject* PoolManager::GetPooledObject(std::string_view tag) {
  // Oldest first; in use means active in the hierarchy, so a copy under a
  // switched-off parent counts as free.
  for (const Ref<SceneObject>& ref : pooledObjects)
    if (SceneObject* copy = ref.Get(); copy && !copy->activeInHierarchy() && copy->tag == tag) return copy;
  for (const ObjectPoolItem& item : itemsToPool) {
    const SceneObject* original = item.objectToPool.Get();
    if (!original || original->tag != tag || !item.shouldExpand) continue;
    // Expansions go to the scene root, not under the pool.
    SceneObject* copy = MakeCopy(*original, nullptr);
    pooledObjects.emplace_back(copy);
    return copy;
  }
  return nullptr;
}

SceneObject* PoolManager::Instantiate(std::string_view tag) {
  SceneObject* copy = GetPooledObject(tag);
  if (copy) copy->SetActive(true);
  return copy;
}

SceneObject* PoolManager::Instantiate(std::string_view tag, const Vec3& position, const Quat& rotation) {
  SceneObject* copy = GetPooledObject(tag);
  if (!copy) return nullptr;
  // Placed while still off, so the hooks run by switching on already see the final position.
  copy->SetPosition(position);
  copy->SetRotation(rotation);
  copy->SetActive(true);
  return copy;
}

}  // namespace hd
