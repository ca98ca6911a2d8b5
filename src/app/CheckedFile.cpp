/*
 * Gives rules a read-only view of one loaded file by pairing the plan, which knows where things
 * were written, with the objects made from it. The constructor flattens the object trees into a
 * list parallel to the plan's nodes, and every component query and node lookup relies on that
 * shared index. A rule gets components from the file, asks one for a field, then steps through
 * records and lists, each step lengthening the JSON path it carries. A failed step yields an empty
 * value that later steps accept, so rules can chain calls and test only the end result.
 */
#include "app/CheckedFile.h"

#include <cstdio>

#include "core/Component.h"
#include "core/Object.h"

namespace hd::check {
namespace {

std::string Number(double v) {
  // Nine significant digits tell any two different floats apart: 0.1f gives 0.100000001. Doubles
  // that differ only beyond the ninth digit give the same text.
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

template <class... F>
std::string Numbers(F... values) {
  std::string out = "[";
  ((out += Number(static_cast<double>(values)) + ","), ...);
  // Each value leaves a comma behind it, and the last one becomes the bracket: "[1,2," turns into
  // "[1,2]". This needs at least one value, or the opening bracket would be overwritten.
  out.back() = ']';
  return out;
}

// The file a "<file>: <json path>" names.
std::string_view FileOf(const std::string& where) {
  // Without a ": " the position is npos and the whole text counts as the file. The result points
  // into `where`, so it must not outlive that string.
  const size_t colon = where.find(": ");
  return std::string_view(where).substr(0, colon);
}

}  // namespace

// ---------------------------------------------------------------- values

FieldValue FieldValue::Field(std::string_view name) const {
  // Testing data_ first also protects desc_, which is null in an empty value; whoever builds a
  // value with data must give it a description too.
  if (!data_ || desc_->kind != ValueKind::Record || !desc_->recordFields) return {};
  const std::vector<FieldInfo>* fields = desc_->recordFields();
  if (!fields) return {};
  for (const FieldInfo& f : *fields)
    if (f.name == name) return {f.type(), f.access(data_), where_ + "." + f.name};
  return {};
}

size_t FieldValue::size() const {
  return data_ && desc_->kind == ValueKind::List && desc_->size ? desc_->size(data_) : 0;
}

FieldValue FieldValue::At(size_t i) const {
  // size() is 0 for an empty value or a non-list, so this one test also rejects those before the
  // list functions are called.
  if (i >= size() || !desc_->at || !desc_->element) return {};
  return {desc_->element(), desc_->at(data_, i), where_ + "[" + std::to_string(i) + "]"};
}

bool FieldValue::Int(int& out) const {
  if (!data_ || (desc_->kind != ValueKind::Int && desc_->kind != ValueKind::Enum) || !desc_->getInt) return false;
  out = desc_->getInt(data_);
  return true;
}

bool FieldValue::Text(std::string& out) const {
  // The cast below is valid only for a real std::string, so the C++ type is tested as well as the
  // kind. On failure `out` keeps its old content.
  if (!data_ || desc_->kind != ValueKind::String || desc_->cppType != typeid(std::string)) return false;
  out = *static_cast<const std::string*>(data_);
  return true;
}

std::vector<std::string> FieldValue::Texts() const {
  std::vector<std::string> out;
  std::string text;
  // Items that are not texts are skipped, so positions in the result can differ from those in the
  // list.
  for (size_t i = 0; i < size(); ++i)
    if (At(i).Text(text)) out.push_back(text);
  return out;
}

Object* FieldValue::Target() const {
  if (!data_ || !desc_->getHandle) return nullptr;
  return HandleTable::Get().Resolve(desc_->getHandle(data_));
}

bool FieldValue::EnumValue(std::string_view name, int& out) const {
  // Needs only the description, not the data: the names belong to the type.
  if (!desc_) return false;
  for (const auto& [valueName, value] : desc_->enumValues)
    if (valueName == name) {
      out = value;
      return true;
    }
  return false;
}

std::string FieldValue::Describe() const {
  if (!data_) return "none";
  const void* p = data_;
  switch (desc_->kind) {
    case ValueKind::Bool:
      return *static_cast<const bool*>(p) ? "true" : "false";
    case ValueKind::Int:
    case ValueKind::Enum:
      return desc_->getInt ? std::to_string(desc_->getInt(p)) : "?";
    case ValueKind::Float:
      // Both widths share the Float kind, so the C++ type decides how many bytes are read.
      return Number(desc_->cppType == typeid(double) ? *static_cast<const double*>(p)
                                                     : *static_cast<const float*>(p));
    case ValueKind::String: {
      std::string text;
      return Text(text) ? "\"" + text + "\"" : "?";
    }
    case ValueKind::Vec2: {
      const auto& v = *static_cast<const hd::Vec2*>(p);
      return Numbers(v.x, v.y);
    }
    case ValueKind::Vec3: {
      const auto& v = *static_cast<const hd::Vec3*>(p);
      return Numbers(v.x, v.y, v.z);
    }
    case ValueKind::Quat: {
      const auto& q = *static_cast<const hd::Quat*>(p);
      return Numbers(q.x, q.y, q.z, q.w);
    }
    case ValueKind::Color: {
      const auto& c = *static_cast<const ColorRGBA*>(p);
      return Numbers(c.r, c.g, c.b, c.a);
    }
    case ValueKind::List: {
      std::string out = "[";
      // Nested values recurse: a list of two Vec2 reads "[[0,1],[2,3]]".
      for (size_t i = 0; i < size(); ++i) out += (i ? "," : "") + At(i).Describe();
      return out + "]";
    }
    case ValueKind::Record: {
      std::string out = "{";
      if (const std::vector<FieldInfo>* fields = desc_->recordFields ? desc_->recordFields() : nullptr)
        for (const FieldInfo& f : *fields) out += f.name + ":" + Field(f.name).Describe() + ";";
      return out + "}";
    }
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef:
      // The target itself is not described, so objects that refer to each other cannot make this
      // recurse without end.
      return Target() ? "reference" : "null";
    case ValueKind::Event:
      return "event";
  }
  return "?";
}

FieldValue CheckedComponent::Field(std::string_view name) const {
  const FieldInfo* info = plan->type->FindField(name);
  if (!info) return {};
  std::string where = plan->where + "." + info->name;
  // The path built from the component is the fallback for a field the plan has no place for; a
  // recorded place replaces it.
  for (const PlanField& f : plan->fields)
    if (f.field == info && !f.where.empty()) where = f.where;
  return {info->type(), info->access(component), std::move(where)};
}

// ---------------------------------------------------------------- files

CheckedFile::CheckedFile(Kind kind, std::string name, std::shared_ptr<const ScenePlan> plan,
                         std::vector<std::unique_ptr<SceneObject>> roots)
    : kind_(kind), name_(std::move(name)), plan_(std::move(plan)), roots_(std::move(roots)) {
  // The builder makes objects in plan order, which is the order of a walk
  // parents first: walking the made trees gives each node its object.
  struct Walk {
    static void Go(SceneObject* o, std::vector<SceneObject*>& out) {
      out.push_back(o);
      for (size_t i = 0; i < o->childCount(); ++i) Go(o->GetChild(i), out);
    }
  };
  for (const auto& root : roots_) Walk::Go(root.get(), objects_);
  // With the list empty, component queries return nothing and NodeOf gives -1, so no index is
  // paired with the wrong node.
  if (objects_.size() != plan_->nodes.size()) objects_.clear();  // not made from this plan: nothing to check
}

std::vector<CheckedComponent> CheckedFile::ComponentsOf(std::string_view typeName) const {
  const ComponentType* type = TypeRegistry::Get().Find(typeName);
  // An unknown name must stop here, since Matching takes null to mean every type.
  return type ? Matching(type) : std::vector<CheckedComponent>();
}

std::vector<CheckedComponent> CheckedFile::AllComponents() const { return Matching(nullptr); }

std::vector<CheckedComponent> CheckedFile::Matching(const ComponentType* type) const {
  std::vector<CheckedComponent> out;
  for (size_t i = 0; i < objects_.size(); ++i) {
    const PlanNode& node = plan_->nodes[i];
    // Component c of a node is taken to be component c of its object, so both must keep the same
    // order. The results point into this file's plan and objects and must not outlive it.
    for (size_t c = 0; c < node.components.size(); ++c)
      if (!type || PlanTypeIsA(node.components[c].type, type))
        out.push_back({this, &node.components[c], objects_[i]->components()[c].get(), i});
  }
  return out;
}

int CheckedFile::NodeOf(const Object* object) const {
  const SceneObject* o = dynamic_cast<const SceneObject*>(object);
  if (!o)
    if (const auto* c = dynamic_cast<const Component*>(object)) o = c->object();
  // A null object, or a component without an owner, leaves `o` null; the loop is then skipped and
  // the answer is -1.
  for (size_t i = 0; o && i < objects_.size(); ++i)
    if (objects_[i] == o) return static_cast<int>(i);
  return -1;
}

std::string CheckedFile::Describe(size_t node, const std::string& where) const {
  const PlanNode& n = plan_->nodes[node];
  std::string at = n.where;
  const std::string_view file = FileOf(where);
  // The extra 2 removes the ": " after the name: "a.json: roots[2]" becomes "roots[2]" when
  // `where` is also in a.json.
  if (FileOf(at) == file) at.erase(0, file.size() + 2);
  return "\"" + n.name + "\" (" + at + ")";
}

bool CheckedFile::complete() const {
  for (const PlanNode& n : plan_->nodes)
    if (n.standIn) return false;
  return true;
}

std::string CheckedIn(const CheckedFile& file, const std::string& where) {
  return FileOf(where) == file.name() ? std::string() : " in " + file.name();
}

}  // namespace hd::check
