#pragma once
#include <type_traits>

#include "core/Object.h"

namespace hd {

// A reference to a scene object or component that reads as empty once its
// target is destroyed. Every reference kept across frames is a Ref.
// T may also be an interface that components implement (not derived from
// Object); the cast is then checked at run time.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Set(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Set(other.Get());
  }

  T* Get() const {
    Object* o = HandleTable::Get().Resolve(handle_);
    if (!o) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(o);
    } else {
      return dynamic_cast<T*>(o);
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }

  void Reset() { handle_ = {}; }
  Ref& operator=(T* target) {
    Set(target);
    return *this;
  }

  // Two refs are equal when they name the same target (or both are empty).
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

  Handle handle() const { return handle_; }
  void SetHandle(Handle h) { handle_ = h; }

 private:
  void Set(T* target) {
    if (!target) {
      handle_ = {};
    } else if constexpr (std::is_base_of_v<Object, T>) {
      handle_ = static_cast<const Object*>(target)->handle();
    } else {
      const Object* o = dynamic_cast<const Object*>(target);
      handle_ = o ? o->handle() : Handle{};
    }
  }
  Handle handle_;
};

}  // namespace hd
