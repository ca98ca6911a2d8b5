#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "shell/SFXClip.h"

namespace hd {

// Plays one effect on request and follows the mute choice on its own: it
// reads the stored choice once, when its scene starts, and afterwards only
// its own SetSFX.
class IngameSFX : public Behaviour {
 public:
  static inline Ref<IngameSFX> Instance;

  SFXClip tempSFX;
  bool muted = false;

  void SetSFX(bool mute);
  void PlayTempSFX();

  void Awake() override;
  void Start() override;
};

}  // namespace hd
