#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Physics.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec3.h"
#include "shell/SFXClip.h"

namespace hd {

class CustomTrigger;
class OutlineHighlight;
class ParticleEffect;
class SceneObject;

// The radar's pulse: a sphere that grows from the machine again and again,
// a frame apart, while the radar sweeps. Every object with an outline that
// a growing pulse touches (on the layers its trigger accepts) shows the
// outline for a moment; a standing tile shows the pick-up it hides.
class Sonar : public Behaviour {
 public:
  float maxScale = 0;            // the pulse's size at its end, on every axis
  float durationToMaxScale = 0;  // seconds a pulse grows
  float yOffset = 0.1f;          // how far above the machine a pulse starts
  float collectibleVisibleDuration = 1;  // seconds an outline stays on
  Ref<SceneObject> playerTransform;
  Ref<CustomTrigger> sonarTrigger;  // on the pulse object; its entries reveal outlines
  SFXClip scanSFX;                  // at the start of every pulse
  Vec3 maxSize;                     // (maxScale, maxScale, maxScale), set when the scene starts
  SequenceHandle pulsingEnumerator;
  bool canPulse = false;

  void Pulse();
  // No new pulse starts; the one in progress grows to its end.
  void StopPulse();
  void OnCollectibleEnter(Collider* collider);

  void Start() override;
  void OnDisable() override;

 private:
  TimedSequence C_Pulsing();
  TimedSequence C_ShowCollectibleOutline(Ref<OutlineHighlight> outline);
  void Reveal(OutlineHighlight* outline);
  ParticleEffect* Effect() const;

  // Outlines this sonar switched on and has not switched off yet: switched
  // off mid-reveal, the sonar switches them off itself.
  std::vector<Ref<OutlineHighlight>> shown_;
};

}  // namespace hd
