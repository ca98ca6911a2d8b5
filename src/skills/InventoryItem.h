#pragma once
#include <cstdint>

#include "core/Ref.h"
#include "skills/InventorySkillData.h"

namespace hd {

// One skill held and how many uses of it. A skill button also keeps one in
// scene data, of which only `data` is read.
struct InventoryItem {
  Ref<InventorySkillData> data;
  int32_t stackSize = 0;

  InventoryItem() = default;
  // A new item holds one use.
  explicit InventoryItem(InventorySkillData* inventorySkillData) : data(inventorySkillData) { AddToStack(); }

  void AddToStack() { ++stackSize; }
  void RemoveFromStack() { --stackSize; }
};

}  // namespace hd
