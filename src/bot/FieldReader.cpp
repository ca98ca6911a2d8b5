/*
 * Looks up a component's registered field by name, checks its described kind and reads the value
 * through the accessors of that description. One shared helper finds the field and its address,
 * another follows references to live objects, and the public readers build on both. A missing
 * field or an unexpected kind gives an empty result rather than an error, so callers must check
 * for it.
 */
#include "bot/FieldReader.h"

#include <cctype>
#include <typeindex>

#include "core/Component.h"
#include "core/SceneObject.h"
#include "core/TextLabel.h"
#include "core/TypeRegistry.h"
#include "core/Vec2.h"
#include "core/World.h"

namespace hd {
namespace {

// Returns the field and sets where to its storage, or returns null if the type, the field, its
// accessors or the address is missing. The accessor wants a mutable pointer, hence the const_cast;
// callers must only read through where.
const FieldInfo* FieldOf(const Component& component, std::string_view name, void*& where) {
  const ComponentType* type = component.type();
  const FieldInfo* field = type ? type->FindField(name) : nullptr;
  if (!field || !field->type || !field->access) return nullptr;
  where = field->access(const_cast<Component*>(&component));
  return where ? field : nullptr;
}

// The kind is checked first, because getHandle makes sense only for storage that holds a
// reference.
Object* Resolve(const TypeDesc& desc, const void* where) {
  if ((desc.kind != ValueKind::ObjectRef && desc.kind != ValueKind::ComponentRef) || !desc.getHandle) return nullptr;
  return HandleTable::Get().Resolve(desc.getHandle(where));
}

}  // namespace

std::vector<Component*> FindComponentsNamed(World& world, std::string_view typeName) {
  std::vector<Component*> out;
  // The name must match exactly. Disabled components and those without a registered type are left
  // out.
  for (Component* c : world.FindAll<Component>())
    if (c->type() && c->type()->name == typeName && c->enabled()) out.push_back(c);
  return out;
}

// out is written only when the result is true, so a caller's default survives a failed read.
bool ReadNumber(const Component& component, std::string_view name, float& out) {
  void* where = nullptr;
  const FieldInfo* field = FieldOf(component, name, where);
  if (!field) return false;
  const TypeDesc& desc = *field->type();
  if (desc.kind == ValueKind::Int && desc.getInt) {
    out = static_cast<float>(desc.getInt(where));
    return true;
  }
  if (desc.kind == ValueKind::Float) {
    // The Float kind covers two C++ types, and reading through the wrong pointer type would be
    // undefined; hence the exact type check before each cast.
    if (desc.cppType == std::type_index(typeid(float))) out = *static_cast<const float*>(where);
    else if (desc.cppType == std::type_index(typeid(double))) out = static_cast<float>(*static_cast<const double*>(where));
    else return false;
    return true;
  }
  return false;
}

SceneObject* ReadObjectRef(const Component& component, std::string_view name) {
  void* where = nullptr;
  const FieldInfo* field = FieldOf(component, name, where);
  if (!field) return nullptr;
  Object* o = Resolve(*field->type(), where);
  // A reference to a component yields the object that carries it.
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
  if (auto* c = dynamic_cast<Component*>(o)) return c->object();
  return nullptr;
}

// The pointer leads into the label itself, so use it at once and don't keep it past the label's
// life.
const std::string* LabelText(const Component& component, std::string_view name) {
  void* where = nullptr;
  const FieldInfo* field = FieldOf(component, name, where);
  if (!field) return nullptr;
  const auto* label = dynamic_cast<const TextLabel*>(Resolve(*field->type(), where));
  return label ? &label->text : nullptr;
}

std::string ReadLabelText(const Component& component, std::string_view name) {
  const std::string* text = LabelText(component, name);
  return text ? *text : std::string();
}

// Flattens the tiers into one list: tiers with y values 10, 20 and then 30 give 10, 20, 30. Each y
// is cut to a whole number.
std::vector<int> ReadPriceTable(const Component& component, std::string_view listField, std::string_view pricesField) {
  std::vector<int> out;
  void* where = nullptr;
  const FieldInfo* field = FieldOf(component, listField, where);
  if (!field) return out;
  const TypeDesc& list = *field->type();
  // Every accessor used further down is checked here or just below, before any element is touched.
  if (list.kind != ValueKind::List || !list.size || !list.at || !list.element) return out;
  const TypeDesc& record = *list.element();
  if (record.kind != ValueKind::Record || !record.recordFields) return out;
  const FieldInfo* prices = nullptr;
  for (const FieldInfo& f : *record.recordFields())
    if (f.name == pricesField) prices = &f;
  if (!prices || !prices->type || !prices->access) return out;
  const TypeDesc& inner = *prices->type();
  if (inner.kind != ValueKind::List || !inner.size || !inner.at || !inner.element ||
      inner.element()->kind != ValueKind::Vec2)
    return out;
  for (size_t i = 0, n = list.size(where); i < n; ++i) {
    void* tier = prices->access(list.at(where, i));
    for (size_t k = 0, m = inner.size(tier); k < m; ++k)
      out.push_back(static_cast<int>(static_cast<const Vec2*>(inner.at(tier, k))->y));
  }
  return out;
}

// Skips leading spaces and reads digits up to the first other character, so "12/50" gives 12.
int LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // A sign is not a digit, so "-5" gives -1 as well.
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
  long long v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    v = v * 10 + (text[i] - '0');
    // Stops before the value can outgrow an int, however many digits follow.
    if (v > 2000000000) return -1;
  }
  return static_cast<int>(v);
}

}  // namespace hd
