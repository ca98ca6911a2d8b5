#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/ColorRGBA.h"
#include "core/Object.h"
#include "core/Quat.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "core/Ref.h"
#include "core/Variant.h"

namespace hd {

class Component;
class SceneObject;
class GameEventBase;
struct TypeDesc;

// What a scene-data value is, as the loader sees it.
enum class ValueKind {
  Bool, Int, Float, String, Vec2, Vec3, Quat, Color,
  Enum,          // named integer values
  ObjectRef,     // Ref<SceneObject>
  ComponentRef,  // Ref<T>, T a component type or an interface components implement
  Record,        // a plain struct with registered fields
  List,          // std::vector<T>
  Event,         // GameEvent<...>: scene-bound listeners
};

// One scene-data field of a component or record.
struct FieldInfo {
  std::string name;
  const TypeDesc* (*type)() = nullptr;
  std::function<void*(void* owner)> access;  // owner: the Component* or the record
};

// Argument kinds a bindable method takes.
enum class ArgKind { None, Bool, Int, Float, String, Object };

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component*, const Variant&)> invoke;
};

struct TypeDesc {
  ValueKind kind = ValueKind::Int;
  std::string name;  // for messages: "float", "list of SFXClip", "Ref<UiPanel>"
  std::type_index cppType = typeid(void);
  void (*copy)(void* dst, const void* src) = nullptr;

  // Enum
  std::vector<std::pair<std::string, int>> enumValues;
  void (*setInt)(void*, int) = nullptr;
  int (*getInt)(const void*) = nullptr;

  // ObjectRef / ComponentRef
  Handle (*getHandle)(const void*) = nullptr;
  // Points the ref at the target; false when the target is not of the wanted type.
  bool (*assignRef)(void* field, Object* target) = nullptr;
  // ComponentRef: the first component of the wanted type on an object.
  Component* (*findComponent)(SceneObject*) = nullptr;
  std::string refTypeName;  // the wanted component type's name

  // Record
  const std::vector<FieldInfo>* (*recordFields)() = nullptr;

  // List
  const TypeDesc* (*element)() = nullptr;
  size_t (*size)(const void*) = nullptr;
  void* (*at)(void*, size_t) = nullptr;
  void (*resize)(void*, size_t) = nullptr;

  // Event
  GameEventBase* (*asEvent)(void*) = nullptr;
};

// A registered component type.
struct ComponentType {
  std::string name;
  std::type_index cppType = typeid(void);
  std::type_index baseType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  bool onePerObject = false;  // set with TypeBuilder::OnePerObject

  // The outermost type of this one and its bases that allows one per
  // object (two components of the same kind conflict), or null.
  const ComponentType* OnePerObjectKind() const;
  // Own fields first, then the base types' (nearest first).
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  // Every field of this type and its bases, bases first (declaration order).
  std::vector<const FieldInfo*> AllFields() const;
  const ComponentType* Base() const;
};

struct RecordType {
  std::string name;
  std::vector<FieldInfo> fields;
};

struct EnumType {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  const RecordType* FindRecord(std::type_index type) const;
  const EnumType* FindEnum(std::type_index type) const;
  std::vector<const ComponentType*> All() const;

  template <class T, class Base, class Describe>
  bool RegisterComponent(const char* name, Describe describe);
  template <class T, class Describe>
  bool RegisterRecord(const char* name, Describe describe);
  bool RegisterEnum(std::type_index type, const char* name, std::vector<std::pair<std::string, int>> values);

 private:
  ComponentType& AddComponent(const char* name, std::type_index type, std::type_index base);
  RecordType& AddRecord(const char* name, std::type_index type);

  std::vector<std::unique_ptr<ComponentType>> components_;
  std::unordered_map<std::string, ComponentType*> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
  std::unordered_map<std::type_index, std::unique_ptr<RecordType>> records_;
  std::unordered_map<std::type_index, std::unique_ptr<EnumType>> enums_;
};

// Runs a bindable method by name on a component (delayed calls, animation
// events). False when the type has no such method.
bool InvokeMethod(Component& component, std::string_view method, const Variant& arg = {});

}  // namespace hd

#include "core/TypeDesc.inl"
