#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "core/Variant.h"

namespace hd {

class Component;

// A listener bound in scene data: a method of a component, with a constant
// argument or, when `passArgument` is set, the event's own argument.
struct SceneBinding {
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  Variant arg;
  bool passArgument = false;
};

class GameEventBase {
 public:
  std::vector<SceneBinding> sceneBindings;

 protected:
  void CallSceneBindings(const Variant& eventArg) const;
};

namespace detail {
template <class A>
Variant ToVariant(const A& a) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return a;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return static_cast<int>(a);
  else if constexpr (std::is_floating_point_v<D>) return static_cast<float>(a);
  else if constexpr (std::is_same_v<D, std::string>) return a;
  else if constexpr (std::is_pointer_v<D>) {
    const Object* o = a ? dynamic_cast<const Object*>(a) : nullptr;
    return o ? Variant(o->handle()) : Variant();
  } else return Variant{};
}
}  // namespace detail

// A multicast event. Scene-bound listeners run first (in scene order), then
// run-time listeners in the order they were added. Adding or removing while
// the event is being raised is safe: a listener added during a raise is first
// called by the next raise; one removed is not called again.
template <class... Args>
class GameEvent : public GameEventBase {
  static_assert(sizeof...(Args) <= 1, "events carry no argument or one");

 public:
  using ListenerId = uint64_t;

  // Adds owner->fn. The same pair removes it again; a destroyed owner is skipped.
  template <class C>
  ListenerId Add(C* owner, void (C::*fn)(Args...)) {
    Listener l = MakeListener(owner, fn);
    l.thunk = [](const void* self, const unsigned char* key, Args... args) {
      void (C::*member)(Args...);
      std::memcpy(&member, key, sizeof(member));
      (static_cast<C*>(const_cast<void*>(self))->*member)(args...);
    };
    return Push(std::move(l));
  }
  template <class C>
  void Remove(C* owner, void (C::*fn)(Args...)) {
    Listener probe = MakeListener(owner, fn);
    for (Listener& l : listeners_) {
      if (!l.dead && l.rawOwner == probe.rawOwner && l.keySize == probe.keySize &&
          std::memcmp(l.key, probe.key, l.keySize) == 0) {
        Kill(l);
        return;
      }
    }
  }
  // Adds a free function or lambda; `owner` (may be null) is checked for liveness.
  ListenerId Add(std::function<void(Args...)> fn, const Object* owner = nullptr) {
    Listener l;
    l.rawOwner = owner;
    if (owner) l.owner = owner->handle();
    l.checkOwner = owner != nullptr;
    // On the heap, where it stays put while the list grows under a raise.
    l.function = std::make_unique<std::function<void(Args...)>>(std::move(fn));
    return Push(std::move(l));
  }
  void Remove(ListenerId id) {
    KillWhere([id](const Listener& l) { return l.id == id; });
  }
  // Removes every run-time listener of this owner.
  void RemoveOwner(const void* owner) {
    KillWhere([owner](const Listener& l) { return l.rawOwner == owner; });
  }
  // Removes every run-time listener; scene bindings stay.
  void RemoveAllListeners() {
    KillWhere([](const Listener&) { return true; });
  }
  size_t ListenerCount() const { return live_; }

  void Raise(Args... args) {
    if constexpr (sizeof...(Args) == 0) {
      if (!sceneBindings.empty()) CallSceneBindings(Variant{});
    } else {
      if (!sceneBindings.empty()) CallSceneBindings(detail::ToVariant(args...));
    }
    ++raising_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      Listener& l = listeners_[i];
      if (l.dead) continue;
      if (l.checkOwner && !HandleTable::Get().Resolve(l.owner)) {
        Kill(l);
        continue;
      }
      // Nothing of the entry is used once the call starts: the listener may
      // remove itself (kept until the raise ends) or add others (which may
      // move the list). A member listener is called from a copy of its few
      // plain bytes, a function through its own heap cell; neither copy
      // allocates.
      if (const std::function<void(Args...)>* f = l.function.get()) {
        (*f)(args...);
      } else {
        unsigned char key[sizeof(l.key)];
        std::memcpy(key, l.key, sizeof(key));
        const Thunk thunk = l.thunk;
        thunk(l.rawOwner, key, args...);
      }
    }
    if (--raising_ == 0 && dead_ > 0) Compact();
  }
  void Invoke(Args... args) { Raise(args...); }

 private:
  using Thunk = void (*)(const void* owner, const unsigned char* key, Args...);
  struct Listener {
    ListenerId id = 0;
    const void* rawOwner = nullptr;
    Handle owner;
    bool checkOwner = false;
    bool dead = false;
    unsigned char key[16] = {};
    size_t keySize = 0;
    Thunk thunk = nullptr;  // a member listener: calls key's member on rawOwner
    std::unique_ptr<std::function<void(Args...)>> function;  // or a free function or lambda

    Listener() = default;
    Listener(Listener&&) noexcept = default;
    Listener& operator=(Listener&&) noexcept = default;
    // An event copied with its owner keeps its listeners, each with a function of its own.
    Listener(const Listener& o)
        : id(o.id), rawOwner(o.rawOwner), owner(o.owner), checkOwner(o.checkOwner), dead(o.dead),
          keySize(o.keySize), thunk(o.thunk),
          function(o.function ? std::make_unique<std::function<void(Args...)>>(*o.function) : nullptr) {
      std::memcpy(key, o.key, sizeof(key));
    }
    Listener& operator=(const Listener& o) {
      if (this != &o) *this = Listener(o);
      return *this;
    }
  };

  template <class C, class F>
  static Listener MakeListener(C* owner, F fn) {
    static_assert(sizeof(F) <= 16, "member pointer too large");
    Listener l;
    l.rawOwner = owner;
    if constexpr (std::is_base_of_v<Object, C>) {
      l.owner = static_cast<const Object*>(owner)->handle();
      l.checkOwner = true;
    }
    std::memcpy(l.key, &fn, sizeof(F));
    l.keySize = sizeof(F);
    return l;
  }
  ListenerId Push(Listener l) {
    l.id = ++nextId_;
    ++live_;
    listeners_.push_back(std::move(l));
    return nextId_;
  }
  void Kill(Listener& l) {
    if (l.dead) return;
    l.dead = true;
    --live_;
    ++dead_;
    if (raising_ == 0) Compact();
  }
  // Marks first and compacts once: compacting inside the walk would skip entries.
  template <class Pred>
  void KillWhere(Pred pred) {
    for (Listener& l : listeners_) {
      if (l.dead || !pred(l)) continue;
      l.dead = true;
      --live_;
      ++dead_;
    }
    if (raising_ == 0 && dead_ > 0) Compact();
  }
  void Compact() {
    std::erase_if(listeners_, [](const Listener& l) { return l.dead; });
    dead_ = 0;
  }

  std::vector<Listener> listeners_;
  ListenerId nextId_ = 0;
  size_t live_ = 0;
  size_t dead_ = 0;
  int raising_ = 0;
};

// Scene data may bind listeners to any event field.
template <class... Args>
struct TypeDescFor<GameEvent<Args...>> {
  static const TypeDesc* Get() {
    static const TypeDesc d = [] {
      TypeDesc x;
      x.kind = ValueKind::Event;
      x.name = "event";
      x.cppType = typeid(GameEvent<Args...>);
      x.copy = [](void* dst, const void* src) {
        static_cast<GameEventBase*>(dst)->sceneBindings = static_cast<const GameEventBase*>(src)->sceneBindings;
      };
      x.asEvent = [](void* p) -> GameEventBase* { return static_cast<GameEvent<Args...>*>(p); };
      return x;
    }();
    return &d;
  }
};

}  // namespace hd
