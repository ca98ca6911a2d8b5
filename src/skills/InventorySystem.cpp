/*
 * Holds the player's skills twice over, in a list ordered by when each was first added and in a
 * map for lookup by definition, with both sharing the same items. Add and Remove must change the
 * two together, or a skill would be found in one and missing from the other.
 */
#include "skills/InventorySystem.h"

#include <algorithm>

#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

HD_RECORD(InventoryItem) { type.Field("data", &InventoryItem::data).Field("stackSize", &InventoryItem::stackSize); }

HD_COMPONENT(InventorySystem, Behaviour) {}

void InventorySystem::Awake() { instance = this; }

// Puts the generation in the high 32 bits and the index in the low ones: generation 2 with index 5
// gives 0x200000005. The pointer must not be null; the callers check that first.
uint64_t InventorySystem::KeyOf(const InventorySkillData* data) {
  const Handle h = data->handle();
  return (static_cast<uint64_t>(h.generation) << 32) | h.index;
}

void InventorySystem::Add(InventorySkillData* refrenceData) {
  if (!refrenceData) return;
  const uint64_t key = KeyOf(refrenceData);
  if (auto it = itemDictionary.find(key); it != itemDictionary.end()) {
    it->second->AddToStack();
  } else {
    // The constructor already counts the first use, so there is no AddToStack on this path.
    auto item = std::make_shared<InventoryItem>(refrenceData);
    inventory.push_back(item);
    itemDictionary.emplace(key, std::move(item));
  }
  OnInventoryUpdated.Raise();
}

void InventorySystem::Remove(InventorySkillData* refrenceData) {
  if (refrenceData) {
    const uint64_t key = KeyOf(refrenceData);
    if (auto it = itemDictionary.find(key); it != itemDictionary.end()) {
      // A copy of the pointer, so the item stays alive while the list and the map both let go of
      // it.
      std::shared_ptr<InventoryItem> item = it->second;
      item->RemoveFromStack();
      if (item->stackSize <= 0) {
        PrefsStore& prefs = world().prefs();
        prefs.Delete(refrenceData->id);
        prefs.Flush();
        std::erase(inventory, item);
        itemDictionary.erase(it);
      }
    }
  }
  // Raised even when the skill was null or not held, so listeners must not take it as proof of a
  // change.
  OnInventoryUpdated.Raise();
}

int InventorySystem::GetSkillStackSize(const InventorySkillData* refrenceData) const {
  const std::shared_ptr<InventoryItem> item = Get(refrenceData);
  return item ? item->stackSize : 0;
}

std::shared_ptr<InventoryItem> InventorySystem::Get(const InventorySkillData* refrenceData) const {
  if (!refrenceData) return nullptr;
  auto it = itemDictionary.find(KeyOf(refrenceData));
  return it == itemDictionary.end() ? nullptr : it->second;
}

}  // namespace hd
