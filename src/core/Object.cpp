/*
 * Hands out and takes back the slots behind handles, using the most recently freed index first and
 * growing the table only when none is free.
 */
#include "core/Object.h"

namespace hd {

HandleTable& HandleTable::Get() {
  static HandleTable table;
  return table;
}

Handle HandleTable::Allocate(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].object = object;
  return {index, slots_[index].generation};
}

void HandleTable::Release(Handle handle) {
  if (handle.index == 0 || handle.index >= slots_.size()) return;
  Slot& slot = slots_[handle.index];
  // A stale handle or a second release stops here, so an index cannot enter the free list twice.
  if (slot.generation != handle.generation) return;
  slot.object = nullptr;
  // Generation 0 is skipped so that a default handle never matches.
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(handle.index);
}

}  // namespace hd
