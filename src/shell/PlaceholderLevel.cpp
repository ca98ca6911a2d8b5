/*
 * Shows the next-level button as soon as its scene starts, provided a level manager exists.
 */
#include "shell/PlaceholderLevel.h"

#include "core/TypeRegistry.h"
#include "shell/LevelManager.h"

namespace hd {

HD_COMPONENT(PlaceholderLevel, Behaviour) {}

void PlaceholderLevel::Start() {
  if (LevelManager* levels = LevelManager::Instance.Get()) levels->ShowNextLevelButton();
}

}  // namespace hd
