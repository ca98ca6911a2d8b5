#pragma once
// What the content check's rules read: one file's plan as read (with where
// each object, component and value was written) and its objects, made but
// never woken, with their scene-data values seen through the type registry
// by type and field name. A rule names the types it checks and depends on
// no game folder: a rule whose types are not built simply finds nothing.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "platform/scene/ScenePlan.h"

namespace hd::check {

// One scene-data value of a made object, and where the file wrote it
// ("<file>: <json path>"; for a value left to its default, where it would be).
class FieldValue {
 public:
  FieldValue() = default;
  FieldValue(const TypeDesc* desc, void* data, std::string where)
      : desc_(desc), data_(data), where_(std::move(where)) {}

  bool exists() const { return data_ != nullptr; }
  const TypeDesc* desc() const { return desc_; }
  const std::string& where() const { return where_; }

  // A record's field by name; none when this is no record or has no such field.
  FieldValue Field(std::string_view name) const;
  // A list's length and items; 0 and none for anything else.
  size_t size() const;
  FieldValue At(size_t i) const;

  bool Int(int& out) const;  // an int or an enum
  bool Text(std::string& out) const;
  // The texts of a list of texts.
  std::vector<std::string> Texts() const;
  // A reference's object or component; null when empty or not a reference.
  Object* Target() const;
  // The number an enum gives a value name ("Bone"); false without that name.
  bool EnumValue(std::string_view name, int& out) const;
  // The value as canonical text (to tell two values apart).
  std::string Describe() const;

 private:
  const TypeDesc* desc_ = nullptr;
  void* data_ = nullptr;
  std::string where_;
};

class CheckedFile;

struct CheckedComponent {
  const CheckedFile* file = nullptr;
  const PlanComponent* plan = nullptr;
  Component* component = nullptr;
  size_t node = 0;  // in the file's plan

  const std::string& typeName() const { return plan->type->name; }
  // A scene-data field of the component, by name; none without that field.
  FieldValue Field(std::string_view name) const;
};

class CheckedFile {
 public:
  enum class Kind { Scene, Template, Sample };

  CheckedFile(Kind kind, std::string name, std::shared_ptr<const ScenePlan> plan,
              std::vector<std::unique_ptr<SceneObject>> roots);

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  const ScenePlan& plan() const { return *plan_; }
  // Scenes and samples are played as they stand; a template only as part of one.
  bool isLevel() const { return kind_ != Kind::Template; }

  // Every component of a registered type (or one derived from it), in file
  // order; none when no type has that name in this build.
  std::vector<CheckedComponent> ComponentsOf(std::string_view typeName) const;
  std::vector<CheckedComponent> AllComponents() const;
  // The node an object, or a component's object, was made from; -1 if none of this file.
  int NodeOf(const Object* object) const;
  // An object in a message about a place in `where`'s file: its name and
  // where it was written (without the file's name when it is that file).
  std::string Describe(size_t node, const std::string& where) const;
  // Every object the file names was made: no template it uses was missing
  // or unreadable. Rules that count what a level holds wait for that.
  bool complete() const;

 private:
  std::vector<CheckedComponent> Matching(const ComponentType* type) const;  // null: all

  Kind kind_;
  std::string name_;
  std::shared_ptr<const ScenePlan> plan_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<SceneObject*> objects_;  // objects_[i] was made from plan nodes[i]
};

// What the rules know of the content as a whole.
struct ContentFacts {
  std::filesystem::path dir;
  int sceneCount = 0;  // scenes in the build list; build index 0 is the boot scene
  std::set<std::string, std::less<>> clips;  // sound clips the audio service knows
  struct MaterialDefinition {
    std::string look;   // its values as canonical text
    std::string where;  // "<file>: <json path>"
  };
  std::map<std::string, MaterialDefinition, std::less<>> materials;  // the first definition of each name
  std::set<std::string, std::less<>> persistentMaterials;            // defined by the persistent group
};

// Each fault one line: "<file>: <json path>: <what is wrong> (<what was expected>)".
using Faults = std::vector<std::string>;

// The line for a fault at `where` ("<file>: <json path>").
inline std::string FaultLine(const std::string& where, const std::string& what) { return where + ": " + what; }
// For a fault that only shows in the file checked (a museum's target against
// the tiles of its level) at a place in another file (the template the
// museum comes from): " in <file checked>"; "" otherwise.
std::string CheckedIn(const CheckedFile& file, const std::string& where);

// Materials (by name, defined once), meshes, sprites, sound and animation clips.
void CheckAssets(const CheckedFile& file, const ContentFacts& facts, Faults& out);
// The game's own rules: tiers, price tables, the museum's target, skill
// prices by build index, the save manager's registries.
void CheckGameRules(const CheckedFile& file, const ContentFacts& facts, Faults& out);

// The materials the MaterialSets of a file define, each with where.
void CollectMaterials(const CheckedFile& file,
                      std::vector<std::pair<std::string, ContentFacts::MaterialDefinition>>& out);

}  // namespace hd::check
