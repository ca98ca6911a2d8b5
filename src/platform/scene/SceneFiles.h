#pragma once
// Scene files in one call: read, check and make the objects of a file.
// The objects come back detached (in no scene, no hook run); the world runs
// their hooks when they are placed (World::ReplaceActiveScene / AddToScene).
// On any fault nothing is made and `error` holds one message:
//   "<file>: <json path>: <what was expected or is wrong>"
//   e.g. "scenes/level1.json: objects[3].components[0].defultEnergyValue: PlayerData has no field ..."
//
// The format
// - A scene: { "objects": [ <entry>, ... ] }. A template
//   (content/resources/<name>.json): { "object": <entry> }, one tree.
// - An object: "id", "name" (default: the id, else "Object"), "tag",
//   "layer" (0..31), "position", "rotation" (Euler degrees), "scale",
//   "active", "components": [ { "type": "<Type>", "enabled": bool,
//   "<field>": value, ... } ], "children": [ <entry>, ... ]. Fields left
//   out keep their C++ member initialisers. Unknown keys are faults.
// - Values by field type: bool; int (whole numbers only; 2.0 counts);
//   float; text; Vec2 [x, y]; Vec3 [x, y, z]; rotation [x, y, z] degrees;
//   colour [r, g, b], [r, g, b, a], "#RRGGBB" or "#RRGGBBAA"; enum by name
//   or number; list [ ... ]; record { "<field>": value } (fields left out
//   keep their defaults); reference { "ref": "<id path>" } or null; a
//   component reference may add "component": "<Type>", else the target's
//   first component of the field's type is taken; event: [ { "target":
//   "<id path>", "component": "<Type>" (optional: the first component with
//   that method), "method": "<Name>", "arg": constant (optional) } ]. With
//   no "arg" a method that takes an argument gets the event's own; a method
//   without one ignores the event's. An "arg" must suit the method.
// - Ids are unique within one file. An id path "a/b/c": "a" is an id of
//   the file; each next part is, under the object so far, the nearest
//   object with that id, else a direct child with that name. References
//   are resolved once every object of the file is known.
// - A template entry: { "template": "<name>", "id", "name", "tag",
//   "layer", "position", "rotation", "scale", "active", "set": {
//   "Type.field": value, "child/path:Type.field": value } } copies the
//   template and applies its own keys and the overrides ("child/path" is an
//   id path under the copy's root; a record override merges with the
//   template's value, anything else replaces it). References inside a
//   template stay inside each copy; the template's ids are its own (reach
//   them through the entry's id: "tile_0/lid"). Templates may use
//   templates; a template that comes back to itself is a fault.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneObject.h"

namespace hd {

struct SceneLoadResult {
  std::vector<std::unique_ptr<SceneObject>> roots;
  std::string error;
  bool ok() const { return error.empty(); }
};

// A scene file at any path (tests, --scene); its "template" entries come
// from <contentDir>/resources, by names that cannot leave that folder.
SceneLoadResult LoadSceneFile(const std::filesystem::path& contentDir, const std::filesystem::path& file);

}  // namespace hd
