#pragma once
// A scene or template file as read, before any object exists: plain data,
// safe to make on a worker thread (making objects is not: the handle table
// belongs to the main thread). SceneReader makes plans, SceneBuilder turns
// them into objects.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/ColorRGBA.h"
#include "core/Quat.h"
#include "core/TypeRegistry.h"
#include "core/Variant.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

namespace hd {

struct PlanValue;
struct PlanField;

// An id path written in a file, turned into a node once every object of the
// file is known. Targets are kept relative to the node that holds the
// reference, so a template's plan can be copied into a scene as it is.
struct PlanRef {
  std::string path;                          // empty: a null reference
  const ComponentType* component = nullptr;  // named with "component", if it was
  std::string where;                         // "<file>: <json path>", for messages
  bool resolved = false;
  int offset = 0;           // target node index minus the holder's
  int componentIndex = -1;  // on the target; -1: the object itself, or found when built
};

// An event listener bound in a file.
struct PlanBinding {
  PlanRef target;  // a component (componentIndex is set once resolved)
  std::string method;
  const MethodInfo* methodInfo = nullptr;
  bool hasArg = false;
  Variant arg;     // the constant as written (bool, int, float or text) ...
  PlanRef refArg;  // ... or an object / component given with "ref"
  bool argIsRef = false;
  bool passArgument = false;  // no constant and the method takes one
  std::string where;
};

using PlanList = std::vector<PlanValue>;
using PlanRecord = std::vector<PlanField>;
using PlanBindings = std::vector<PlanBinding>;

// One scene-data value, already checked against the field's type.
struct PlanValue {
  const TypeDesc* desc = nullptr;
  std::variant<bool, int, double, std::string, Vec2, Vec3, Quat, ColorRGBA, PlanList, PlanRecord, PlanRef, PlanBindings>
      data;
};

struct PlanField {
  const FieldInfo* field = nullptr;
  PlanValue value;
  std::string where;  // "<file>: <json path>" of the value; kept only when collecting (SceneReader.h)
};

struct PlanComponent {
  const ComponentType* type = nullptr;
  // Given in the file, or left to the component's own default (an outline,
  // for one, starts switched off).
  std::optional<bool> enabled;
  std::vector<PlanField> fields;  // each field at most once
  std::string where;              // "<file>: <json path>"; kept only when collecting
};

struct PlanNode {
  int parent = -1;  // index in ScenePlan::nodes; -1 for a root
  int end = 0;      // one past the last node of this subtree (nodes are in pre-order)
  int depth = 0;
  std::string id;  // in the id space of the file that wrote it (template ids stay the template's)
  std::string name = "Object";
  std::string tag = "Untagged";
  int layer = 0;
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();
  bool active = true;
  std::vector<PlanComponent> components;
  std::string where;  // "<file>: <json path>"; kept only when collecting
  // Collecting only: stands for a template entry that could not be read, so
  // that references to its id are not reported a second time.
  bool standIn = false;
};

// Every object of one file in creation order (parents before children,
// siblings in file order). A template's plan has exactly one root.
struct ScenePlan {
  std::string file;  // as named in messages
  std::vector<PlanNode> nodes;
};

// --- operations on plans (PlanOps.cpp)

// Sets a field in a component's list; a second set of the same field
// replaces the first, except that records merge field by field. `where`
// (collecting only) is where this value was written.
void SetPlanField(std::vector<PlanField>& fields, const FieldInfo* field, PlanValue value, std::string where = {});

// Whether a component type is, or derives from, the given one.
bool PlanTypeIsA(const ComponentType* type, const ComponentType* base);
// The index of the node's first component of that type (or derived); -1 if none.
int FindPlanComponent(const PlanNode& node, const ComponentType* type);

// The object an id path names: the first part is an id of the file; each
// next part is, under the object so far, the nearest object with that id,
// else a direct child of that name. -1 when there is none.
int FindPlanNode(const ScenePlan& plan, const std::unordered_map<std::string, int>& ids, std::string_view path);
// The object a path names under `from` (each part as above); `from` for "".
int FindPlanNodeUnder(const ScenePlan& plan, int from, std::string_view path);

// Resolves every reference and event binding of the plan still pending.
// Returns the first fault as one message, or "" when all resolved. With
// `faults`, every fault is added there and the plan is left buildable: a
// reference that points nowhere reads as null, a bad binding is dropped.
std::string ResolvePlanReferences(ScenePlan& plan, const std::unordered_map<std::string, int>& ids,
                                  std::vector<std::string>* faults = nullptr);

}  // namespace hd
