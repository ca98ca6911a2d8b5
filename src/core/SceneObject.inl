// Template part of SceneObject.h.
#pragma once

namespace hd {

template <class T, class... A>
T* SceneObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "not a component");
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  InitComponentType(*c, TypeRegistry::Get().Find(typeid(T)), detail::TickMaskOf<T>());
  return static_cast<T*>(AddComponent(std::move(c)));
}

namespace detail {
// The registered type of a final component class: its components' type() is
// exactly this, so they are found by a compare rather than a cast. Null
// before the class is registered (then the cast is used).
template <class T>
const ComponentType* FinalTypeOf() {
  static const ComponentType* const type = TypeRegistry::Get().Find(typeid(T));
  return type;
}
}  // namespace detail

template <class T>
T* SceneObject::GetComponent() const {
  if constexpr (std::is_final_v<T>) {
    if (const ComponentType* type = detail::FinalTypeOf<T>()) {
      for (const auto& c : components_)
        if (c->type() == type) return static_cast<T*>(c.get());
      return nullptr;
    }
  }
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  struct Walk {
    static void Go(const SceneObject& o, bool inactive, std::vector<T*>& out) {
      if (!inactive && !o.activeInHierarchy_) return;
      for (const auto& c : o.components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      for (const auto& child : o.children_) Go(*child, inactive, out);
    }
  };
  Walk::Go(*this, includeInactive, out);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}

}  // namespace hd
