#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hd {

// A generation-checked slot: an index into the handle table plus the
// generation the slot had when the handle was made. Index 0 is never used.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

class Object;

// Maps handles to live objects. An object takes a slot when it is made and
// gives it back when it is freed; the slot's generation then moves on, so
// every old handle to it reads as empty.
class HandleTable {
 public:
  static HandleTable& Get();
  Handle Allocate(Object* object);
  void Release(Handle handle);
  Object* Resolve(Handle handle) const {
    if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
  }
  // Objects alive now (scene objects and components, in a scene or not).
  size_t LiveCount() const { return slots_.size() - 1 - free_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(1);
  std::vector<uint32_t> free_;
};

// Base of everything a Ref can point at: scene objects and components.
class Object {
 public:
  Object() : handle_(HandleTable::Get().Allocate(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { HandleTable::Get().Release(handle_); }

  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

}  // namespace hd
