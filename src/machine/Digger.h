#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "shell/SFXClip.h"

namespace hd {

class ParticleEffect;

// A striker by trigger volume: hits a tile the moment the tile's collider
// enters it, whatever the energy.
class Digger : public Behaviour {
 public:
  static constexpr float kStrikeCost = 10;

  SFXClip digSound;
  Ref<ParticleEffect> diggingEffect;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hd
