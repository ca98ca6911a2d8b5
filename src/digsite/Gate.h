#pragma once
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "digsite/IDestructable.h"
#include "shell/SFXClip.h"
#include "util/EasingType.h"

namespace hd {

class SceneObject;
class UiImage;

// A destructible gate: every hammer strike takes one point whatever the
// digging power, a health bar above it shows what is left, and the bomb
// destroys it at once. Destroyed, its whole version gives way to loose
// pieces that are thrown sideways and up and crumble away; the destruction
// is saved, so the gate stays gone when the level is loaded again.
class Gate : public Behaviour, public IDestructable {
 public:
  float duration = 0;  // seconds the pieces take to shrink away
  int32_t health = 0;  // strikes the gate takes
  Ref<SceneObject> destructableGate;  // the broken version; its direct children are the pieces
  Ref<SceneObject> healthHandler;     // holds the health bar
  Ref<UiImage> healthFill;
  EasingType motionType;
  SFXClip hitSFX;
  SFXClip destructionSFX;
  int32_t currentHealth = 0;

  void Destruct() override;
  void Hit() override;

  bool IsDestroyed() const { return destroyed_; }

  void Start() override;

 private:
  void Initialise();
  TimedSequence C_ExplodeRocks(std::vector<Ref<SceneObject>> parts);

  bool initialised_ = false;
  bool destroyed_ = false;
};

}  // namespace hd
