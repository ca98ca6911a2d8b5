#pragma once
#include "app/Options.h"

namespace hd {

// Runs the game as the options say; returns the process exit code
// (0, or 2 for bad arguments and files).
int RunGame(const Options& options);

}  // namespace hd
