// Template part of TypeRegistry.h: how each C++ type of a scene-data field is described.
#pragma once

namespace hd {

class Behaviour;

// Finds the first component on an object that `match` accepts.
Component* FindComponentWhere(SceneObject* object, bool (*match)(Component*));
// Sets the tick mask and type of a fresh component (defined in Component.cpp).
void InitComponentType(Component& c, const ComponentType* type, unsigned tickMask);
// Whether a registered component type derives from the given one.
bool ComponentTypeIsA(const ComponentType* type, std::type_index base);

template <class T, class = void>
struct TypeDescFor;

namespace detail {

template <class T>
void CopyValue(void* dst, const void* src) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <class T>
TypeDesc MakeDesc(ValueKind kind, std::string name) {
  TypeDesc d;
  d.kind = kind;
  d.name = std::move(name);
  d.cppType = typeid(T);
  d.copy = &CopyValue<T>;
  return d;
}

template <class T>
const TypeDesc* DescOf() {
  return TypeDescFor<T>::Get();
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T, class = void>
struct HasValueKind : std::false_type {};
template <class T>
struct HasValueKind<T, std::void_t<decltype(T::kValueKind)>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// A behaviour opts into per-frame calls by overriding the hook; detected here
// so that idle behaviours are never visited. The per-frame hooks a type overrides, and (above them) the contact hooks,
// so that a contact reaches only the behaviours that take it.
enum TickBits : unsigned {
  kTickUpdate = 1,
  kTickFixedUpdate = 2,
  kTickLateUpdate = 4,
  kTickFrameHooks = 7,
  kHookTriggerEnter = 8,
  kHookTriggerStay = 16,
  kHookTriggerExit = 32,
  kHookCollisionEnter = 64,
};

template <class T>
constexpr unsigned TickMaskOf() {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) mask |= kTickUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) mask |= kTickFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) mask |= kTickLateUpdate;
    // Behaviour, named through T so that it is looked up once T is known (complete by then).
    using B = std::remove_pointer_t<decltype(static_cast<Behaviour*>(std::declval<T*>()))>;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&B::OnTriggerEnter)>)
      mask |= kHookTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&B::OnTriggerStay)>)
      mask |= kHookTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), decltype(&B::OnTriggerExit)>)
      mask |= kHookTriggerExit;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), decltype(&B::OnCollisionEnter)>)
      mask |= kHookCollisionEnter;
    return mask;
  } else {
    return 0;
  }
}

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ArgKind::String;
  else return ArgKind::Object;
}

// Turns a binding's constant (or passed-on) argument into the parameter type.
template <class A>
std::decay_t<A> ArgFromVariant(const Variant& v) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    return false;
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    if (auto* i = std::get_if<int>(&v)) return static_cast<D>(*i);
    if (auto* f = std::get_if<float>(&v)) return static_cast<D>(static_cast<int>(*f));
    if (auto* b = std::get_if<bool>(&v)) return static_cast<D>(*b ? 1 : 0);
    return D{};
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<D>(*i);
    return D{};
  } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
    if (auto* s = std::get_if<std::string>(&v)) return D(*s);
    return D{};
  } else if constexpr (std::is_pointer_v<D>) {
    using P = std::remove_pointer_t<D>;
    if (auto* h = std::get_if<Handle>(&v)) {
      Object* o = HandleTable::Get().Resolve(*h);
      return o ? dynamic_cast<P*>(o) : nullptr;
    }
    return nullptr;
  } else if constexpr (IsRef<D>::value) {
    using P = std::remove_pointer_t<decltype(std::declval<D>().Get())>;
    if (auto* h = std::get_if<Handle>(&v)) {
      Object* o = HandleTable::Get().Resolve(*h);
      return D(o ? dynamic_cast<P*>(o) : nullptr);
    }
    return D();
  } else {
    static_assert(sizeof(D) == 0, "unsupported bindable argument type");
  }
}

}  // namespace detail

// Scalars and text.
template <>
struct TypeDescFor<bool> {
  static const TypeDesc* Get() {
    static const TypeDesc d = detail::MakeDesc<bool>(ValueKind::Bool, "bool");
    return &d;
  }
};
template <class T>
struct TypeDescFor<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static const TypeDesc* Get() {
    static const TypeDesc d = [] {
      TypeDesc x = detail::MakeDesc<T>(ValueKind::Int, "int");
      x.setInt = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
      x.getInt = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
      return x;
    }();
    return &d;
  }
};
template <class T>
struct TypeDescFor<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static const TypeDesc* Get() {
    static const TypeDesc d = detail::MakeDesc<T>(ValueKind::Float, "float");
    return &d;
  }
};
template <>
struct TypeDescFor<std::string> {
  static const TypeDesc* Get() {
    static const TypeDesc d = detail::MakeDesc<std::string>(ValueKind::String, "text");
    return &d;
  }
};

// Enums: named values when registered with HD_ENUM, whole numbers always.
template <class T>
struct TypeDescFor<T, std::enable_if_t<std::is_enum_v<T>>> {
  static const TypeDesc* Get() {
    static const TypeDesc d = [] {
      TypeDesc x = detail::MakeDesc<T>(ValueKind::Enum, "enum");
      if (const EnumType* e = TypeRegistry::Get().FindEnum(typeid(T))) {
        x.name = e->name;
        x.enumValues = e->values;
      }
      x.setInt = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
      x.getInt = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
      return x;
    }();
    return &d;
  }
};

// References.
template <class T>
struct TypeDescFor<Ref<T>> {
  static const TypeDesc* Get() {
    static const TypeDesc d = [] {
      constexpr bool isObject = std::is_same_v<T, SceneObject>;
      TypeDesc x = detail::MakeDesc<Ref<T>>(isObject ? ValueKind::ObjectRef : ValueKind::ComponentRef, "reference");
      x.getHandle = [](const void* p) { return static_cast<const Ref<T>*>(p)->handle(); };
      x.assignRef = [](void* p, Object* target) {
        T* t = target ? dynamic_cast<T*>(target) : nullptr;
        if (target && !t) return false;
        *static_cast<Ref<T>*>(p) = t;
        return true;
      };
      if constexpr (!isObject) {
        x.findComponent = [](SceneObject* o) {
          return FindComponentWhere(o, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        };
        if (const ComponentType* ct = TypeRegistry::Get().Find(typeid(T))) x.refTypeName = ct->name;
      }
      x.name = "reference to " + (isObject ? std::string("SceneObject") : x.refTypeName);
      return x;
    }();
    return &d;
  }
};

// Lists.
template <class T>
struct TypeDescFor<std::vector<T>> {
  static const TypeDesc* Get() {
    static const TypeDesc d = [] {
      TypeDesc x = detail::MakeDesc<std::vector<T>>(ValueKind::List, "list");
      x.element = &detail::DescOf<T>;
      x.size = [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); };
      x.at = [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(p))[i]; };
      x.resize = [](void* p, size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
      return x;
    }();
    return &d;
  }
};

// Records: plain structs registered with HD_RECORD. Anything else that is a
// class and has no specialisation is taken for a record.
template <class T>
struct TypeDescFor<T, std::enable_if_t<std::is_class_v<T> && !detail::IsRef<T>::value &&
                                       !detail::IsVector<T>::value && !std::is_same_v<T, std::string> &&
                                       !std::is_base_of_v<GameEventBase, T> && !detail::HasValueKind<T>::value>> {
  static const TypeDesc* Get() {
    static const TypeDesc d = [] {
      TypeDesc x = detail::MakeDesc<T>(ValueKind::Record, "record");
      if (const RecordType* r = TypeRegistry::Get().FindRecord(typeid(T))) x.name = r->name;
      x.recordFields = []() -> const std::vector<FieldInfo>* {
        const RecordType* r = TypeRegistry::Get().FindRecord(typeid(T));
        return r ? &r->fields : nullptr;
      };
      return x;
    }();
    return &d;
  }
};

// Value types that know their own kind (Vec2, Vec3, Quat, ColorRGBA) declare
// `static constexpr ValueKind kValueKind`.
template <class T>
struct TypeDescFor<T, std::enable_if_t<detail::HasValueKind<T>::value>> {
  static const TypeDesc* Get() {
    static const TypeDesc d = detail::MakeDesc<T>(T::kValueKind, T::kTypeName);
    return &d;
  }
};

template <>
struct TypeDescFor<Vec2> {
  static const TypeDesc* Get() {
    static const TypeDesc d = detail::MakeDesc<Vec2>(ValueKind::Vec2, "Vec2 [x, y]");
    return &d;
  }
};
template <>
struct TypeDescFor<Vec3> {
  static const TypeDesc* Get() {
    static const TypeDesc d = detail::MakeDesc<Vec3>(ValueKind::Vec3, "Vec3 [x, y, z]");
    return &d;
  }
};
template <>
struct TypeDescFor<Quat> {
  static const TypeDesc* Get() {
    static const TypeDesc d = detail::MakeDesc<Quat>(ValueKind::Quat, "rotation [x, y, z] in degrees");
    return &d;
  }
};
template <>
struct TypeDescFor<ColorRGBA> {
  static const TypeDesc* Get() {
    static const TypeDesc d = detail::MakeDesc<ColorRGBA>(ValueKind::Color, "colour [r, g, b, a] or \"#RRGGBB\"");
    return &d;
  }
};

// Builds a registered type's fields and methods. T is the type being described.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::vector<FieldInfo>& fields, std::vector<MethodInfo>* methods)
      : fields_(fields), methods_(methods) {}

  template <class M, class C>
  TypeBuilder& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another type");
    FieldInfo f;
    f.name = name;
    f.type = &detail::DescOf<M>;
    if constexpr (std::is_base_of_v<Component, T>) {
      f.access = [member](void* owner) -> void* {
        return &(static_cast<T*>(static_cast<Component*>(owner))->*member);
      };
    } else {
      f.access = [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
    }
    fields_.push_back(std::move(f));
    return *this;
  }

  template <class C>
  TypeBuilder& Method(const char* name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>, "method of another type");
    MethodInfo m;
    m.name = name;
    m.arg = ArgKind::None;
    m.invoke = [fn](Component* c, const Variant&) { (static_cast<T*>(c)->*fn)(); };
    methods_->push_back(std::move(m));
    return *this;
  }

  template <class C, class A>
  TypeBuilder& Method(const char* name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>, "method of another type");
    MethodInfo m;
    m.name = name;
    m.arg = detail::ArgKindOf<A>();
    m.invoke = [fn](Component* c, const Variant& v) {
      (static_cast<T*>(c)->*fn)(detail::ArgFromVariant<A>(v));
    };
    methods_->push_back(std::move(m));
    return *this;
  }

 private:
  std::vector<FieldInfo>& fields_;
  std::vector<MethodInfo>* methods_;
};

template <class T, class Base, class Describe>
bool TypeRegistry::RegisterComponent(const char* name, Describe describe) {
  static_assert(std::is_base_of_v<Base, T>, "registered base is not a base");
  ComponentType& t = AddComponent(name, typeid(T), typeid(Base));
  const ComponentType* self = &t;
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    t.create = [self]() -> std::unique_ptr<Component> {
      auto c = std::make_unique<T>();
      InitComponentType(*c, self, detail::TickMaskOf<T>());
      return c;
    };
  }
  TypeBuilder<T> builder(t.fields, &t.methods);
  describe(builder);
  return true;
}

template <class T, class Describe>
bool TypeRegistry::RegisterRecord(const char* name, Describe describe) {
  RecordType& r = AddRecord(name, typeid(T));
  TypeBuilder<T> builder(r.fields, nullptr);
  describe(builder);
  return true;
}

}  // namespace hd

#ifndef HD_CAT
#define HD_CAT_(a, b) a##b
#define HD_CAT(a, b) HD_CAT_(a, b)
#endif

// Registers a component type with its scene-data fields and bindable methods:
//   HD_COMPONENT(Tile, Behaviour) { type.Field("health", &Tile::health).Method("Die", &Tile::Die); }
#define HD_COMPONENT(T, Base)                                                                     \
  static void HD_CAT(hdDescribe_, T)(::hd::TypeBuilder<T> & type);                              \
  [[maybe_unused]] static const bool HD_CAT(hdRegistered_, T) =                                  \
      ::hd::TypeRegistry::Get().RegisterComponent<T, Base>(#T, &HD_CAT(hdDescribe_, T));         \
  static void HD_CAT(hdDescribe_, T)([[maybe_unused]] ::hd::TypeBuilder<T> & type)

// Registers a plain record used as a scene-data value.
#define HD_RECORD(T)                                                                              \
  static void HD_CAT(hdDescribeRecord_, T)(::hd::TypeBuilder<T> & type);                        \
  [[maybe_unused]] static const bool HD_CAT(hdRegisteredRecord_, T) =                            \
      ::hd::TypeRegistry::Get().RegisterRecord<T>(#T, &HD_CAT(hdDescribeRecord_, T));            \
  static void HD_CAT(hdDescribeRecord_, T)([[maybe_unused]] ::hd::TypeBuilder<T> & type)

// Registers the names of an enum's values: HD_ENUM(CollectableType, {"Gold", 0}, {"Gem", 1});
#define HD_ENUM(T, ...)                                                                           \
  [[maybe_unused]] static const bool HD_CAT(hdRegisteredEnum_, T) =                              \
      ::hd::TypeRegistry::Get().RegisterEnum(typeid(T), #T, {__VA_ARGS__})
