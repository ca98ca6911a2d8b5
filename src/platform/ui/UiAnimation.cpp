/*
 * Plays a scale pulse on an object by handing it to the UiSystem of the object's world.
 */
#include "core/UiAnimation.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "platform/ui/UiSystem.h"

namespace hd {

void UiAnimation::Play() { PlayUiPulse(*object(), pulseScale, duration); }

void PlayUiPulse(SceneObject& target, float pulseScale, float duration) {
  World* w = target.world();
  // With no world or no UiSystem the request is dropped silently.
  if (UiSystem* ui = w ? w->Get<UiSystem>() : nullptr) ui->Pulse(target, pulseScale, duration);
}

HD_COMPONENT(UiAnimation, Component) {
  type.Field("pulseScale", &UiAnimation::pulseScale)
      .Field("duration", &UiAnimation::duration)
      .Method("Play", &UiAnimation::Play);
}

}  // namespace hd
