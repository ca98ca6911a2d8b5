#pragma once
#include "core/Component.h"

namespace hd {

class SceneObject;

// A one-shot UI animation on its object: Play() pulses the object's scale up
// by pulseScale and back to where it rests, over `duration` seconds of the
// unscaled clock. Playing again while a pulse runs starts over from the
// resting scale. Nothing happens without the UI system (InstallUi).
class UiAnimation : public Component {
 public:
  float pulseScale = 1.2f;
  float duration = 0.25f;

  void Play();
};

// The same pulse on any object, with no component needed.
void PlayUiPulse(SceneObject& target, float pulseScale = 1.2f, float duration = 0.25f);

}  // namespace hd
