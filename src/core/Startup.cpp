/*
 * Collects hooks in a list built on first use, so static initialisers in any file can register.
 */
#include "core/Startup.h"

#include <vector>

namespace hd {
namespace {
std::vector<Startup::Hook>& Hooks() {
  static std::vector<Startup::Hook> hooks;
  return hooks;
}
}  // namespace

bool Startup::Register(Hook hook) {
  Hooks().push_back(hook);
  return true;
}

void Startup::RunAll(World& world) {
  for (Hook h : Hooks()) h(world);
}

}  // namespace hd
