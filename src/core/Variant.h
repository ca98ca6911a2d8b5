#pragma once
#include <string>
#include <variant>

#include "core/Object.h"

namespace hd {

// A constant argument of a scene-data binding, or an event's argument passed on:
// nothing, a flag, a whole number, a float, a text, or an object (by handle).
using Variant = std::variant<std::monostate, bool, int, float, std::string, Handle>;

}  // namespace hd
