#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class Component;
class SceneObject;
class World;

// Reads what a component shows by the names its type registered, so the bot
// can look at kinds it has no header for (the hub's). Every read leaves the
// component as it was.

// Every live component whose registered type is `typeName`, in scene order.
std::vector<Component*> FindComponentsNamed(World& world, std::string_view typeName);
// A whole-number or float field (a float is truncated); false when there is none.
bool ReadNumber(const Component& component, std::string_view field, float& out);
// The text of the label a field refers to; empty when none.
std::string ReadLabelText(const Component& component, std::string_view field);
// The same without a copy (a look every frame): null when none.
const std::string* LabelText(const Component& component, std::string_view field);
// The object a reference field points at (an object or a component's object), or null.
SceneObject* ReadObjectRef(const Component& component, std::string_view field);
// A list of records under `listField`, each with a list of Vec2 under
// `pricesField`: every y in order (a tier table's prices).
std::vector<int> ReadPriceTable(const Component& component, std::string_view listField, std::string_view pricesField);
// The number a label starts with ("120", "120 $"), or -1 ("Full!", empty).
int LeadingNumber(std::string_view text);

}  // namespace hd
