#pragma once
#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

// Changes the game's time scale and keeps the physics step in proportion, so
// physics makes the same number of steps per second of game time.
class GameTimeManager : public Behaviour {
 public:
  static inline Ref<GameTimeManager> Instance;

  float defaultFixedDeltaTime = 0.02f;  // the physics step when the manager was made

  // A scale of 0 or less (or NaN) pauses the game clock: the scale becomes 0
  // and the physics step is left as it is, since no game time passes and a
  // step of 0 could never advance. An infinite scale is refused.
  void ChangeTimeScale(float value);

  void Awake() override;
};

}  // namespace hd
