#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Component.h"
#include "core/GameEvent.h"
#include "core/Ref.h"
#include "skills/InventoryItem.h"

namespace hd {

// How many uses of each skill the player owns: one stack per skill
// definition, listeners told after every change. The acting callers store
// the counts; the inventory only deletes a count when a stack empties.
//
// Items are shared so that a holder of an emptied item (a skill button)
// keeps reading its count of 0 after the inventory has let it go.
class InventorySystem : public Behaviour {
 public:
  using OnInventoryUpdatedDelegate = GameEvent<>;

  static inline Ref<InventorySystem> instance;

  // By identity of the definition (its handle: a destroyed definition's slot
  // can never alias a new one).
  std::unordered_map<uint64_t, std::shared_ptr<InventoryItem>> itemDictionary;
  std::vector<std::shared_ptr<InventoryItem>> inventory;  // in order of first acquisition
  OnInventoryUpdatedDelegate OnInventoryUpdated;

  void Add(InventorySkillData* refrenceData);
  // Also notifies when the skill was not held.
  void Remove(InventorySkillData* refrenceData);
  int GetSkillStackSize(const InventorySkillData* refrenceData) const;
  // Null when the skill is not held.
  std::shared_ptr<InventoryItem> Get(const InventorySkillData* refrenceData) const;

  void Awake() override;

 private:
  static uint64_t KeyOf(const InventorySkillData* data);
};

}  // namespace hd
