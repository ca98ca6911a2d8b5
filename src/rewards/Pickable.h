#pragma once
#include "core/Component.h"
#include "core/GameEvent.h"
#include "shell/SFXClip.h"

namespace hd {

// Something on the dig site the machine collects by driving into it. The
// dig sensor calls Pick; each kind grants its reward and switches itself
// off, so it cannot be picked twice.
class Pickable : public Behaviour {
 public:
  GameEvent<> OnPickEvent;  // the owning tile listens to save that its pick-up is gone
  SFXClip pickSFX;

  // Raises OnPickEvent, then plays pickSFX. Kinds override it and call this
  // first. A pickable that is switched off is not picked.
  virtual void Pick();

 protected:
  Pickable() = default;
  bool CanBePicked() const;
};

}  // namespace hd
