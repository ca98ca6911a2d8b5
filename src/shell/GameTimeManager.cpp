/*
 * Applies time scale requests, scaling the physics step from the value recorded in Awake.
 */
#include "shell/GameTimeManager.h"

#include <cmath>

#include "core/Log.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(GameTimeManager, Behaviour) { type.Method("ChangeTimeScale", &GameTimeManager::ChangeTimeScale); }

void GameTimeManager::Awake() {
  Instance = this;
  defaultFixedDeltaTime = world().fixedDeltaTime();
}

void GameTimeManager::ChangeTimeScale(float value) {
  World& w = world();
  if (std::isinf(value)) {
    Log::Warning("GameTimeManager: an infinite time scale was refused");
    return;
  }
  // NaN fails the comparison, so the negated test catches it too.
  if (!(value > 0.0f)) {
    w.SetTimeScale(0.0f);
    return;
  }
  w.SetTimeScale(value);
  // Scaled from the recorded default, so repeated changes do not compound: 0.02 at half speed
  // gives 0.01.
  w.SetFixedDeltaTime(defaultFixedDeltaTime * w.timeScale());
}

}  // namespace hd
