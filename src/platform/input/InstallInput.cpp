/*
 * Registers one Input per world as both service and system, reusing one already set.
 */
#include "platform/input/InstallInput.h"

#include <memory>

namespace hd {

Input* InstallInput(World& world) {
  if (Input* existing = world.Get<Input>()) return existing;
  auto input = std::make_shared<Input>();
  world.Set<Input>(input);
  world.AddSystem(input.get());
  return input.get();
}

}  // namespace hd
