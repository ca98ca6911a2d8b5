#pragma once
#include <cstdint>
#include <vector>

#include "core/ColorRGBA.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "shell/SFXClip.h"

namespace hd {

class Collider;
class MeshRenderer;
class SceneObject;

// A thrown bomb. It tumbles, sticks where it first lands (it bounces on off
// a gate), flashes a countdown that speeds up and explodes: it strikes up to
// `tilesToDestroy` tiles around it with an overwhelming hit, destroys a gate
// in reach, sounds, leaves an explosion effect and is switched off. Its
// explosion clears the skills' running flag that the throw raised.
class Bomb : public Behaviour {
 public:
  static constexpr float kTileStrike = 10000;  // destroys any tile of up to this health
  static constexpr float kPauseStep = 0.1f;    // the pause after a flash shrinks by this

  std::vector<Ref<MeshRenderer>> meshRenderers;  // their own materials flash
  ColorRGBA defaultColor;
  ColorRGBA effectColor;
  float flickDuration = 0.2f;  // seconds of one flash
  int32_t timer = 3;           // flashes before the explosion; the skill sets it per throw
  int32_t tilesToDestroy = 3;  // colliders the explosion handles
  float radius = 0;
  uint32_t destructableMask = 0;  // what the explosion finds: tiles and gates
  Ref<SceneObject> bombEffect;    // template of the explosion effect
  SFXClip explodeSFX;
  int32_t currentCount = 0;       // flashes done
  bool isStarted = false;         // set at the first contact
  float counterDuration = 0.5f;   // seconds of the pause after a flash; no lower bound

  // A bomb that never touches anything must not block every skill for the
  // rest of the level: after this many seconds in the air it explodes
  // where it is.
  float lifeWithoutContact = 4;
  // The layers of whoever throws it (the machine). A bomb is made inside
  // the machine's capsule: its own colliders stay off until nothing on
  // these layers overlaps it, so that its first contact is never the
  // thrower. 0 switches them on at once.
  uint32_t throwerLayers = 0;

  bool HasExploded() const { return exploded_; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(Collider& other) override;

 private:
  TimedSequence C_Counter();
  TimedSequence C_Fuse();
  void ChangeColor(ColorRGBA color);
  void DestroySurroundings();
  void Explode();
  bool OverlapsThrower();
  bool IsOwn(const Collider& collider) const;

  std::vector<Ref<Collider>> held_;  // own colliders kept off until clear of the thrower
  std::vector<Collider*> found_;     // query results, reused
  bool exploded_ = false;
};

}  // namespace hd
