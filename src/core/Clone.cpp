// Copying object trees: the runtime side of Instantiate.
#include <unordered_map>

#include "core/GameEvent.h"
#include "core/Log.h"
#include "core/World.h"

namespace hd {
namespace {

// Index and generation both count, whatever the width of size_t (32 bits in
// the browser build, where a shift into it would drop the index).
struct HandleHash {
  size_t operator()(const Handle& h) const {
    return std::hash<uint64_t>{}((static_cast<uint64_t>(h.index) << 32) | h.generation);
  }
};
using RemapTable = std::unordered_map<Handle, Object*, HandleHash>;

// Points every reference inside `value` that names something in the copied
// tree at the copy of that thing.
void RemapValue(const TypeDesc* desc, void* value, const RemapTable& table) {
  // Lists and records recurse, so a reference inside a list of records is reached too. Kinds that
  // hold no reference fall through to the default and keep their copied value.
  switch (desc->kind) {
    case ValueKind::ObjectRef:
    case ValueKind::ComponentRef: {
      auto it = table.find(desc->getHandle(value));
      // A handle not in the table names something outside the copied tree, so the copy goes on
      // sharing that target with the original.
      if (it != table.end()) desc->assignRef(value, it->second);
      break;
    }
    case ValueKind::List: {
      const TypeDesc* element = desc->element();
      const size_t n = desc->size(value);
      for (size_t i = 0; i < n; ++i) RemapValue(element, desc->at(value, i), table);
      break;
    }
    case ValueKind::Record: {
      if (const auto* fields = desc->recordFields())
        for (const FieldInfo& f : *fields) RemapValue(f.type(), f.access(value), table);
      break;
    }
    case ValueKind::Event: {
      for (SceneBinding& b : desc->asEvent(value)->sceneBindings) {
        auto it = table.find(b.target.handle());
        // The table holds scene objects and components alike as Object, while a binding targets a
        // component, hence the cast.
        if (it != table.end()) b.target = dynamic_cast<Component*>(it->second);
      }
      break;
    }
    default:
      break;
  }
}

// Works in two passes: Copy builds the whole tree and records each original's handle against its
// copy, then Remap redirects references. They cannot be merged, because a field may name an object
// further down the tree that has no copy yet.
struct Cloner {
  RemapTable table;
  std::vector<Component*> copies;

  std::unique_ptr<SceneObject> Copy(const SceneObject& src) {
    auto dst = std::make_unique<SceneObject>(src.name);
    dst->tag = src.tag;
    dst->SetLayer(src.layer());
    dst->SetLocalPosition(src.localPosition());
    dst->SetLocalRotation(src.localRotation());
    dst->SetLocalScale(src.localScale());
    if (!src.activeSelf()) dst->SetActive(false);
    table[src.handle()] = dst.get();
    for (const auto& c : src.components()) {
      const ComponentType* type = c->type();
      if (!type || !type->create) {
        // The component is left out and the rest of the tree is still copied. It gets no table
        // entry, so references to it keep naming the original.
        Log::Error("cannot copy a component of \"" + src.name + "\": its type is not registered");
        continue;
      }
      std::unique_ptr<Component> copy = type->create();
      // Only registered fields are carried over; other members keep what create() gave them. A
      // copied Camera thus starts with its own renderSlot_ of -1 instead of the original's slot.
      for (const FieldInfo* f : type->AllFields())
        f->type()->copy(f->access(copy.get()), f->access(const_cast<Component*>(c.get())));
      copy->SetEnabled(c->enabled());
      table[c->handle()] = copy.get();
      copies.push_back(copy.get());
      dst->AddComponent(std::move(copy));  // detached: no hooks run yet
    }
    for (size_t i = 0; i < src.childCount(); ++i) {
      dst->AttachChild(Copy(*src.GetChild(i)));
    }
    return dst;
  }

  void Remap() {
    for (Component* dst : copies)
      for (const FieldInfo* f : dst->type()->AllFields()) RemapValue(f->type(), f->access(dst), table);
  }
};

}  // namespace

// The result is a detached tree owned by the caller, with its references already remapped.
std::unique_ptr<SceneObject> World::Clone(const SceneObject& original) {
  Cloner cloner;
  std::unique_ptr<SceneObject> copy = cloner.Copy(original);
  cloner.Remap();
  return copy;
}

SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
  std::unique_ptr<SceneObject> copy = Clone(original);
  SceneObject* raw = copy.get();
  if (parent) {
    parent->AttachChild(std::move(copy));
    // The copy is switched on only under an active parent and when active itself; otherwise it
    // stays off after being attached.
    if (parent->activeInHierarchy_ && raw->activeSelf_) raw->SetActiveInHierarchy(true);
  } else {
    AddToScene(std::move(copy));
  }
  return raw;
}

SceneObject* World::Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
  // Place before the hooks run, so Awake and OnEnable see the final pose.
  std::unique_ptr<SceneObject> copy = Clone(original);
  SceneObject* raw = copy.get();
  if (parent) {
    parent->AttachChild(std::move(copy));
    // SetPosition and SetRotation come after attaching because they take world values, which
    // depend on the parent. The copied local scale is kept.
    raw->SetPosition(position);
    raw->SetRotation(rotation);
    if (parent->activeInHierarchy_ && raw->activeSelf_) raw->SetActiveInHierarchy(true);
  } else {
    // Without a parent, local and world pose are the same, so the pose can be set before the copy
    // enters the scene.
    raw->SetLocalPosition(position);
    raw->SetLocalRotation(rotation);
    AddToScene(std::move(copy));
  }
  return raw;
}

}  // namespace hd
