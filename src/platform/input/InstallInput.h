#pragma once
#include "core/Input.h"

namespace hd {

// Sets up the Input service for a world (once; later calls return the same one).
Input* InstallInput(World& world);

}  // namespace hd
