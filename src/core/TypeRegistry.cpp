/*
 * Keeps descriptions of component, record and enum types, and answers lookups on them by name or
 * C++ type. Registration fills the maps first. Later queries walk from a component type to its
 * bases through Base(), which goes back to the one shared registry at each step. Method calls by
 * name and scene-bound event listeners both end in the stored invoke function of a MethodInfo.
 */
#include "core/TypeRegistry.h"

#include "core/Component.h"
#include "core/GameEvent.h"
#include "core/Log.h"
#include "core/SceneObject.h"

namespace hd {

// Built on the first call, so it is ready even for a registration that runs during static
// initialisation.
TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

ComponentType& TypeRegistry::AddComponent(const char* name, std::type_index type, std::type_index base) {
  auto t = std::make_unique<ComponentType>();
  t->name = name;
  t->cppType = type;
  t->baseType = base;
  // Taken before the move empties t. The object stays put when components_ grows, so both maps can
  // hold plain pointers to it.
  ComponentType* raw = t.get();
  components_.push_back(std::move(t));
  byName_[raw->name] = raw;
  byType_[type] = raw;
  return *raw;
}

RecordType& TypeRegistry::AddRecord(const char* name, std::type_index type) {
  // Registering the same type again destroys the old description, so pointers from an earlier
  // FindRecord then dangle.
  auto& slot = records_[type];
  slot = std::make_unique<RecordType>();
  slot->name = name;
  return *slot;
}

bool TypeRegistry::RegisterEnum(std::type_index type, const char* name,
                                std::vector<std::pair<std::string, int>> values) {
  auto& slot = enums_[type];
  slot = std::make_unique<EnumType>();
  slot->name = name;
  slot->values = std::move(values);
  return true;
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const RecordType* TypeRegistry::FindRecord(std::type_index type) const {
  auto it = records_.find(type);
  return it == records_.end() ? nullptr : it->second.get();
}

const EnumType* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : it->second.get();
}

std::vector<const ComponentType*> TypeRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (const auto& c : components_) out.push_back(c.get());
  return out;
}

// Null when the base is not registered, which is what ends every walk up the chain.
const ComponentType* ComponentType::Base() const { return TypeRegistry::Get().Find(baseType); }

const ComponentType* ComponentType::OnePerObjectKind() const {
  const ComponentType* kind = nullptr;
  // Later matches overwrite earlier ones: if C derives from B and B from A, with C and A flagged,
  // C yields A.
  for (const ComponentType* t = this; t; t = t->Base())
    if (t->onePerObject) kind = t;
  return kind;
}

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const ComponentType* t = this; t; t = t->Base())
    for (const FieldInfo& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
  for (const ComponentType* t = this; t; t = t->Base())
    for (const MethodInfo& m : t->methods)
      if (m.name == methodName) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> ComponentType::AllFields() const {
  std::vector<const ComponentType*> chain;
  for (const ComponentType* t = this; t; t = t->Base()) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain was gathered derived first, so it is read backwards to put base fields in front.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
  return out;
}

bool ComponentTypeIsA(const ComponentType* type, std::type_index base) {
  for (const ComponentType* t = type; t; t = t->Base())
    if (t->cppType == base) return true;
  return false;
}

Component* FindComponentWhere(SceneObject* object, bool (*match)(Component*)) {
  if (!object) return nullptr;
  for (const auto& c : object->components())
    if (match(c.get())) return c.get();
  return nullptr;
}

bool InvokeMethod(Component& component, std::string_view method, const Variant& arg) {
  const ComponentType* type = component.type();
  const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  if (!m) return false;
  m->invoke(&component, arg);
  // True means the method was found and called, not that the argument suited it.
  return true;
}

void GameEventBase::CallSceneBindings(const Variant& eventArg) const {
  // By index: a listener may change the list it is in.
  for (size_t i = 0; i < sceneBindings.size(); ++i) {
    const SceneBinding& b = sceneBindings[i];
    Component* target = b.target.Get();
    if (!target || !b.method) continue;
    // The method and argument are copied out first, since b dangles if the listener makes
    // sceneBindings reallocate.
    const MethodInfo* method = b.method;
    Variant arg = b.passArgument ? eventArg : b.arg;
    method->invoke(target, arg);
  }
}

}  // namespace hd
