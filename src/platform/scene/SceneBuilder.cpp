/*
 * Turns a resolved plan into live, detached objects in two passes over its nodes. The first makes
 * the objects, writes their plain values and hangs each under its parent; the second fills in
 * references and event bindings, which may point at nodes made later. The passes share a table of
 * raw pointers whose slots match the plan's node indices, so a relative offset becomes a pointer
 * by addition. Ownership stays with the result's roots and their children.
 */
#include "platform/scene/SceneBuilder.h"

#include <cxxabi.h>

#include <cstdlib>

#include "core/GameEvent.h"

namespace hd {
namespace {

class Builder {
 public:
  Builder(const ScenePlan& plan, std::vector<std::string>* faults) : plan_(plan), faults_(faults) {}

  SceneLoadResult Run() {
    SceneLoadResult out;
    const size_t n = plan_.nodes.size();
    objects_.resize(n);
    // Pre-order: a parent is always made before its children.
    for (size_t i = 0; i < n; ++i) {
      const PlanNode& node = plan_.nodes[i];
      auto object = std::make_unique<SceneObject>(node.name);
      object->tag = node.tag;
      object->SetLayer(node.layer);
      object->SetLocalPosition(node.position);
      object->SetLocalRotation(node.rotation);
      object->SetLocalScale(node.scale);
      if (!node.active) object->SetActive(false);
      for (const PlanComponent& pc : node.components) {
        std::unique_ptr<Component> c = pc.type->create();
        // Fields the plan leaves out keep whatever create() gave them. References are skipped
        // here, because their targets may not exist yet.
        for (const PlanField& f : pc.fields) Write(f.value, f.field->access(c.get()));
        if (pc.enabled) c->SetEnabled(*pc.enabled);
        object->AddComponent(std::move(c));
      }
      // Taken before the moves below empty the unique_ptr; the object itself stays at this
      // address.
      objects_[i] = object.get();
      if (node.parent < 0) {
        out.roots.push_back(std::move(object));
      } else {
        objects_[static_cast<size_t>(node.parent)]->AttachChild(std::move(object));
      }
    }
    // References last, once everything they may name exists.
    for (size_t i = 0; i < n; ++i) {
      const PlanNode& node = plan_.nodes[i];
      for (size_t c = 0; c < node.components.size(); ++c) {
        // Relies on components() keeping the order of the AddComponent calls above, so that index
        // c means the same component in the plan and on the object.
        Component* component = objects_[i]->components()[c].get();
        for (const PlanField& f : node.components[c].fields) {
          std::string error = Wire(static_cast<int>(i), f.value, f.field->access(component));
          if (error.empty()) continue;
          if (faults_) {
            // The first fault is copied before the push moves it away. It makes ok() false even
            // though the roots are kept.
            if (out.error.empty()) out.error = error;
            faults_->push_back(std::move(error));
            continue;
          }
          // Frees the whole tree and leaves the pointers in objects_ dangling, so the build has to
          // stop here.
          out.roots.clear();
          out.error = std::move(error);
          return out;
        }
      }
    }
    return out;
  }

 private:
  // Plain values; lists get their final size here, so the addresses of their
  // elements hold while Wire fills in references.
  void Write(const PlanValue& v, void* dst) {
    const TypeDesc* d = v.desc;
    std::visit(
        [&](const auto& x) {
          using X = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<X, bool>) {
            *static_cast<bool*>(dst) = x;
          } else if constexpr (std::is_same_v<X, int>) {
            // Stored through the descriptor, because an int in the plan does not prove that the
            // field itself is an int.
            d->setInt(dst, x);
          } else if constexpr (std::is_same_v<X, double>) {
            // The plan holds floating values as double, so the field's C++ type picks the store:
            // eight bytes written to a float would overrun it.
            if (d->cppType == typeid(double)) {
              *static_cast<double*>(dst) = x;
            } else {
              *static_cast<float*>(dst) = static_cast<float>(x);
            }
          } else if constexpr (std::is_same_v<X, std::string> || std::is_same_v<X, Vec2> || std::is_same_v<X, Vec3> ||
                               std::is_same_v<X, Quat> || std::is_same_v<X, ColorRGBA>) {
            *static_cast<X*>(dst) = x;
          } else if constexpr (std::is_same_v<X, PlanList>) {
            // Sized before any element is filled, so writing a nested list cannot move the outer
            // one.
            d->resize(dst, x.size());
            for (size_t i = 0; i < x.size(); ++i) Write(x[i], d->at(dst, i));
          } else if constexpr (std::is_same_v<X, PlanRecord>) {
            for (const PlanField& f : x) Write(f.value, f.field->access(dst));
          }
          // PlanRef and PlanBindings: in Wire.
        },
        v.data);
  }

  // Fills the references and bindings inside one value and returns the first fault, or "" if there
  // is none. holder is the node index that offsets count from, and it passes unchanged through
  // lists and records: holder 4 with offset -3 means node 1. Plain values match no branch.
  std::string Wire(int holder, const PlanValue& v, void* dst) {
    const TypeDesc* d = v.desc;
    if (auto* ref = std::get_if<PlanRef>(&v.data)) {
      if (ref->path.empty()) {
        // An explicit null is assigned too, so it replaces any target the component set for
        // itself.
        d->assignRef(dst, nullptr);
        return {};
      }
      std::string error;
      Object* target = Target(holder, *ref, d->kind == ValueKind::ComponentRef, d, error);
      if (!target) return error;
      if (!d->assignRef(dst, target)) return ref->where + ": \"" + ref->path + "\" is not a " + Wanted(d);
    } else if (auto* list = std::get_if<PlanList>(&v.data)) {
      // Collecting, the first fault of a list or record stands for it: the rest are left null.
      for (size_t i = 0; i < list->size(); ++i)
        if (std::string e = Wire(holder, (*list)[i], d->at(dst, i)); !e.empty()) return e;
    } else if (auto* record = std::get_if<PlanRecord>(&v.data)) {
      for (const PlanField& f : *record)
        if (std::string e = Wire(holder, f.value, f.field->access(dst)); !e.empty()) return e;
    } else if (auto* bindings = std::get_if<PlanBindings>(&v.data)) {
      GameEventBase* event = d->asEvent(dst);
      // The plan's list replaces bindings the component may have started with; an empty list
      // leaves none.
      event->sceneBindings.clear();
      event->sceneBindings.reserve(bindings->size());
      for (const PlanBinding& b : *bindings) {
        SceneBinding sb;
        SceneObject* target = objects_[static_cast<size_t>(holder + b.target.offset)];
        // The plan must already be resolved: componentIndex is used as it stands, and -1 would
        // become a huge size_t.
        sb.target = target->components()[static_cast<size_t>(b.target.componentIndex)].get();
        sb.method = b.methodInfo;
        sb.passArgument = b.passArgument;
        if (b.argIsRef) {
          std::string error;
          Object* arg = Target(holder, b.refArg, b.refArg.component != nullptr, nullptr, error);
          sb.arg = arg->handle();
        } else if (b.hasArg) {
          sb.arg = b.arg;
        }
        event->sceneBindings.push_back(std::move(sb));
      }
    }
    return {};
  }

  // desc is the field's (null for a binding argument, whose component index is known).
  Object* Target(int holder, const PlanRef& ref, bool wantsComponent, const TypeDesc* d, std::string& error) {
    SceneObject* object = objects_[static_cast<size_t>(holder + ref.offset)];
    if (!wantsComponent) return object;
    if (ref.componentIndex >= 0) return object->components()[static_cast<size_t>(ref.componentIndex)].get();
    // An interface type: only the made components can say whether they implement it.
    Component* c = d && d->findComponent ? d->findComponent(object) : nullptr;
    if (!c) error = ref.where + ": \"" + ref.path + "\" has no component that implements " + Wanted(d);
    return c;
  }

  // Names the expected type for a message: the registered name if there is one, else a name worked
  // out from the C++ type.
  static std::string Wanted(const TypeDesc* d) {
    if (!d) return "component";
    if (!d->refTypeName.empty()) return d->refTypeName;
    if (d->kind == ValueKind::ObjectRef) return "SceneObject";
    // An interface is not registered by name: take it from the C++ type, hd::Ref<hd::IName> -> IName.
    int status = 0;
    char* raw = abi::__cxa_demangle(d->cppType.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : d->cppType.name();
    // __cxa_demangle allocates its result with malloc, so it is freed here once copied; on failure
    // raw is null, which free accepts.
    std::free(raw);
    // For "hd::Ref<hd::IName>" (18 characters) '<' is at 7, so 9 characters from 8 on give
    // "hd::IName"; the next step drops everything through the last "::" and leaves "IName".
    if (const size_t open = name.find('<'); open != std::string::npos && name.back() == '>')
      name = name.substr(open + 1, name.size() - open - 2);
    if (const size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
  }

  // Borrowed: the plan must outlive the builder.
  const ScenePlan& plan_;
  // Null means stop at the first fault and return no objects.
  std::vector<std::string>* faults_;
  std::vector<SceneObject*> objects_;
};

}  // namespace

SceneLoadResult BuildScenePlan(const ScenePlan& plan, std::vector<std::string>* faults) {
  return Builder(plan, faults).Run();
}

}  // namespace hd
