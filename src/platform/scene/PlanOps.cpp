// Plan operations that need no JSON: field merging, id paths, references.
#include <climits>
#include <cmath>

#include "platform/scene/ScenePlan.h"

namespace hd {
namespace {

// Built by appending: "literal" + std::string(...) trips a false -Wrestrict in GCC 12 at -O3.
std::string Quoted(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.append(1, '"').append(s).append(1, '"');
  return out;
}

// One part of an id path under `from`: the nearest descendant with that id,
// else a direct child with that name.
int FindPart(const ScenePlan& plan, int from, std::string_view part) {
  // A node's descendants follow it directly, up to but not including its end. The strict
  // comparison of depths lets the shallowest match win and, at equal depth, the earliest.
  const PlanNode& n = plan.nodes[static_cast<size_t>(from)];
  int best = -1;
  int bestDepth = INT_MAX;
  for (int i = from + 1; i < n.end; ++i) {
    const PlanNode& d = plan.nodes[static_cast<size_t>(i)];
    if (d.depth < bestDepth && d.id == part) {
      best = i;
      bestDepth = d.depth;
    }
  }
  if (best >= 0) return best;
  // Jumps from child to child by their ends: with a child at 1 whose end is 4, the next one looked
  // at is 4, so grandchildren are not matched by name.
  for (int i = from + 1; i < n.end; i = plan.nodes[static_cast<size_t>(i)].end)
    if (plan.nodes[static_cast<size_t>(i)].name == part) return i;
  return -1;
}

// Words for fault messages only; "nothing" covers an argument that holds none of the four types.
std::string DescribeArg(const PlanBinding& b) {
  if (b.argIsRef) return "a reference";
  if (auto* v = std::get_if<bool>(&b.arg)) return *v ? "true" : "false";
  if (auto* v = std::get_if<int>(&b.arg)) return std::to_string(*v);
  if (auto* v = std::get_if<float>(&b.arg)) return std::to_string(*v);
  if (auto* v = std::get_if<std::string>(&b.arg)) return Quoted(*v);
  return "nothing";
}

// Resolves references and bindings. With `faults` it goes on past each
// fault, noting it there: the reference is made null, the binding dropped.
class Resolver {
 public:
  // Keeps references to the plan and the ids, so both must outlive the resolver. A null `faults`
  // means stopping at the first fault.
  Resolver(ScenePlan& plan, const std::unordered_map<std::string, int>& ids, std::vector<std::string>* faults)
      : plan_(plan), ids_(ids), faults_(faults) {}

  // False once a fault ends the resolving (not collecting); first() says it.
  bool Value(int holder, PlanValue& v) {
    // Walks one value to its leaves: lists and records recurse with the same holder, since offsets
    // are counted from the node that owns the component and not from the place inside the value.
    if (auto* ref = std::get_if<PlanRef>(&v.data)) {
      const bool wantsComponent = v.desc->kind == ValueKind::ComponentRef;
      const ComponentType* wanted =
          wantsComponent && !v.desc->refTypeName.empty() ? TypeRegistry::Get().Find(v.desc->refTypeName) : nullptr;
      return Note(Ref(holder, *ref, wantsComponent, wanted));
    }
    if (auto* list = std::get_if<PlanList>(&v.data)) {
      for (PlanValue& item : *list)
        if (!Value(holder, item)) return false;
    } else if (auto* record = std::get_if<PlanRecord>(&v.data)) {
      for (PlanField& f : *record)
        if (!Value(holder, f.value)) return false;
    } else if (auto* bindings = std::get_if<PlanBindings>(&v.data)) {
      for (size_t i = 0; i < bindings->size();) {
        std::string e = Binding(holder, (*bindings)[i]);
        // Read after Binding has run, because that call sets the method and may blank the
        // reference argument.
        const PlanBinding& b = (*bindings)[i];
        // Decided before Note takes the text away. An object argument with an empty path also
        // drops its binding, in both modes and without a fault.
        const bool dropped = !e.empty() || !b.methodInfo || (b.argIsRef && b.refArg.path.empty());
        if (!Note(std::move(e))) return false;
        if (dropped) {
          // The next binding slides into place i, so i stays as it is.
          bindings->erase(bindings->begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          ++i;
        }
      }
    }
    return true;
  }

  std::string& first() { return first_; }

 private:
  // True means go on. An empty text is no fault; otherwise the first one is kept in first_, and
  // when collecting every one also goes to the list.
  bool Note(std::string e) {
    if (e.empty()) return true;
    if (!faults_) {
      first_ = std::move(e);
      return false;
    }
    if (first_.empty()) first_ = e;
    faults_->push_back(std::move(e));
    return true;
  }

  // Collecting: whether a path starts at an object that stands in for a
  // template that could not be read (its fault is noted already).
  bool IntoStandIn(std::string_view path) const {
    // Only the first part is looked up: "door/handle" asks about "door".
    auto it = ids_.find(std::string(path.substr(0, path.find('/'))));
    return it != ids_.end() && plan_.nodes[static_cast<size_t>(it->second)].standIn;
  }

  // wanted: the component type the field asks for, when it is a registered
  // one; an interface is checked when the objects exist.
  std::string Ref(int holder, PlanRef& ref, bool wantsComponent, const ComponentType* wanted) {
    // Blanking happens after Target has built its message, which quotes the path that is about to
    // be lost.
    std::string e = Target(holder, ref, wantsComponent, wanted);
    if (!e.empty() && faults_) {  // collecting: null, so the plan still builds
      ref = PlanRef{};
      ref.resolved = true;
    }
    return e;
  }

  std::string Target(int holder, PlanRef& ref, bool wantsComponent, const ComponentType* wanted) {
    // An empty path is a valid null reference. One already resolved is left alone, so resolving
    // again does not shift its offset.
    if (ref.resolved || ref.path.empty()) {
      ref.resolved = true;
      return {};
    }
    const int target = FindPlanNode(plan_, ids_, ref.path);
    if (target < 0 && !IntoStandIn(ref.path)) return ref.where + ": no object with id path " + Quoted(ref.path);
    if (target < 0 || plan_.nodes[static_cast<size_t>(target)].standIn) {  // left null: its fault is noted
      ref = PlanRef{};
      ref.resolved = true;
      return {};
    }
    const PlanNode& node = plan_.nodes[static_cast<size_t>(target)];
    // Stored relative to the holder: holder 5 and target 8 give 3, which stays right when both
    // nodes move together in the list.
    ref.offset = target - holder;
    ref.resolved = true;
    if (!wantsComponent) return {};
    // A component named by the reference itself goes before the type the field wants, but it must
    // be that type or derive from it, or the reference is a fault.
    const ComponentType* look = ref.component ? ref.component : wanted;
    if (ref.component && wanted && !PlanTypeIsA(ref.component, wanted))
      return ref.where + ": a " + ref.component->name + " is not a " + wanted->name;
    // With no type to look for, only the offset is set and no component index is chosen.
    if (!look) return {};
    ref.componentIndex = FindPlanComponent(node, look);
    if (ref.componentIndex < 0) return ref.where + ": " + Quoted(ref.path) + " has no " + look->name + " component";
    return {};
  }

  // A binding is resolved when it has its method; collecting, one left
  // without (a fault, or a target standing in for a template) is dropped.
  std::string Binding(int holder, PlanBinding& b) {
    if (b.methodInfo) return {};
    const int target = FindPlanNode(plan_, ids_, b.target.path);
    // Returning no fault while methodInfo is still null is what tells Value to drop the binding
    // quietly.
    if (faults_ && (target < 0 ? IntoStandIn(b.target.path) : plan_.nodes[static_cast<size_t>(target)].standIn))
      return {};
    if (target < 0) return b.where + ".target: no object with id path " + Quoted(b.target.path);
    b.target.offset = target - holder;
    b.target.resolved = true;
    const PlanNode& node = plan_.nodes[static_cast<size_t>(target)];
    if (b.target.component) {
      const int c = FindPlanComponent(node, b.target.component);
      if (c < 0)
        return b.where + ".component: " + Quoted(b.target.path) + " has no " + b.target.component->name + " component";
      // Looked up on the component's actual type, which may derive from the one the binding names.
      b.methodInfo = node.components[static_cast<size_t>(c)].type->FindMethod(b.method);
      if (!b.methodInfo)
        return b.where + ".method: " + b.target.component->name + " has no bindable method " + Quoted(b.method);
      b.target.componentIndex = c;
    } else {
      // With no component named, the first one in order that has the method is taken. The index is
      // written on each round, so it ends on the component that matched.
      for (size_t c = 0; c < node.components.size() && !b.methodInfo; ++c) {
        b.methodInfo = node.components[c].type->FindMethod(b.method);
        b.target.componentIndex = static_cast<int>(c);
      }
      if (!b.methodInfo)
        return b.where + ".method: no component of " + Quoted(b.target.path) + " has a bindable method " +
               Quoted(b.method);
    }
    return Argument(holder, b);
  }

  std::string Argument(int holder, PlanBinding& b) {
    const ArgKind kind = b.methodInfo->arg;
    // With no argument given there is nothing to check; passArgument records whether the method
    // expects one.
    if (!b.hasArg) {
      b.passArgument = kind != ArgKind::None;
      return {};
    }
    const std::string bad = b.where + ".arg: " + b.method;
    switch (kind) {
      case ArgKind::None:
        return bad + " takes no argument";
      case ArgKind::Bool:
        if (!b.argIsRef && std::holds_alternative<bool>(b.arg)) return {};
        return bad + " takes true or false, got " + DescribeArg(b);
      case ArgKind::Int:
        if (!b.argIsRef && std::holds_alternative<int>(b.arg)) return {};
        // Takes a float without a fraction: 3.0 becomes 3, while 3.5 is refused. The bound lies
        // below the largest int, 2147483647, so the cast cannot overflow; infinity fails the
        // bound, and NaN fails the comparison with its own floor.
        if (auto* f = std::get_if<float>(&b.arg); f && !b.argIsRef && std::floor(*f) == *f && std::fabs(*f) < 2.1e9f) {
          b.arg = static_cast<int>(*f);
          return {};
        }
        return bad + " takes a whole number, got " + DescribeArg(b);
      case ArgKind::Float:
        if (!b.argIsRef && std::holds_alternative<float>(b.arg)) return {};
        if (auto* i = std::get_if<int>(&b.arg); i && !b.argIsRef) {
          // Stored as a float, so that the held type matches what the method takes.
          b.arg = static_cast<float>(*i);
          return {};
        }
        return bad + " takes a number, got " + DescribeArg(b);
      case ArgKind::String:
        if (!b.argIsRef && std::holds_alternative<std::string>(b.arg)) return {};
        return bad + " takes a text, got " + DescribeArg(b);
      case ArgKind::Object:
        if (!b.argIsRef) return bad + " takes an object, given as { \"ref\": \"<id path>\" }, got " + DescribeArg(b);
        // No wanted type is passed on, so a component is checked only when the reference names
        // one.
        return Ref(holder, b.refArg, b.refArg.component != nullptr, nullptr);
    }
    return {};
  }

  ScenePlan& plan_;
  const std::unordered_map<std::string, int>& ids_;
  std::vector<std::string>* faults_;
  std::string first_;
};

}  // namespace

// Sets a field, or merges into the entry already there, which keeps its place in the order. Two
// records merge field by field: {a: 1, b: 2} given {b: 5} becomes {a: 1, b: 5}. Anything else,
// lists included, is replaced whole.
void SetPlanField(std::vector<PlanField>& fields, const FieldInfo* field, PlanValue value, std::string where) {
  for (PlanField& f : fields) {
    if (f.field != field) continue;
    // An empty `where` leaves the earlier one standing, so messages can still name a place.
    if (!where.empty()) f.where = std::move(where);
    auto* oldRecord = std::get_if<PlanRecord>(&f.value.data);
    auto* newRecord = std::get_if<PlanRecord>(&value.data);
    if (oldRecord && newRecord) {
      for (PlanField& nf : *newRecord) SetPlanField(*oldRecord, nf.field, std::move(nf.value));
    } else {
      f.value = std::move(value);
    }
    return;
  }
  fields.push_back({field, std::move(value), std::move(where)});
}

// A type counts as its own base, and a null type is never a match.
bool PlanTypeIsA(const ComponentType* type, const ComponentType* base) {
  for (const ComponentType* t = type; t; t = t->Base())
    if (t == base) return true;
  return false;
}

int FindPlanComponent(const PlanNode& node, const ComponentType* type) {
  // Component order decides: the first that is of the type or derives from it wins.
  for (size_t c = 0; c < node.components.size(); ++c)
    if (PlanTypeIsA(node.components[c].type, type)) return static_cast<int>(c);
  return -1;
}

// Follows the path one part at a time, each searched under the node found before. An empty path
// gives `from` itself, and a part that is not found ends the walk with -1.
int FindPlanNodeUnder(const ScenePlan& plan, int from, std::string_view path) {
  int cur = from;
  while (!path.empty() && cur >= 0) {
    const size_t slash = path.find('/');
    cur = FindPart(plan, cur, path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
    if (path.empty()) return -1;  // a trailing '/'
  }
  return cur;
}

// The first part is looked up among the ids given, the rest below that node: "door/handle" finds
// "door" in the map, then "handle" under it.
int FindPlanNode(const ScenePlan& plan, const std::unordered_map<std::string, int>& ids, std::string_view path) {
  const size_t slash = path.find('/');
  auto it = ids.find(std::string(path.substr(0, slash)));
  if (it == ids.end()) return -1;
  if (slash == std::string_view::npos) return it->second;
  // Refuses "door/" here, because the empty rest would otherwise yield the door itself.
  if (slash + 1 == path.size()) return -1;
  return FindPlanNodeUnder(plan, it->second, path.substr(slash + 1));
}

std::string ResolvePlanReferences(ScenePlan& plan, const std::unordered_map<std::string, int>& ids,
                                  std::vector<std::string>* faults) {
  // Nodes, components and fields are visited in order, so the fault returned is the first in plan
  // order. An empty text means there was none; when collecting, the first is returned as well as
  // listed.
  Resolver resolver(plan, ids, faults);
  for (size_t i = 0; i < plan.nodes.size(); ++i)
    for (PlanComponent& c : plan.nodes[i].components)
      for (PlanField& f : c.fields)
        if (!resolver.Value(static_cast<int>(i), f.value)) return std::move(resolver.first());
  return std::move(resolver.first());
}

}  // namespace hd
