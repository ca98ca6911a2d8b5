/*
 * Turns a call on an impulse source into a record stamped with the world's time, and hands it to
 * the virtual camera system.
 */
#include "core/CameraImpulseListener.h"
#include "core/CameraImpulseSource.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "platform/vcam/VirtualCameras.h"

namespace hd {

HD_COMPONENT(CameraImpulseSource, Component) {
  type.Field("defaultVelocity", &CameraImpulseSource::defaultVelocity)
      .Field("impulseDuration", &CameraImpulseSource::impulseDuration)
      .Field("impulseFrequency", &CameraImpulseSource::impulseFrequency)
      .Field("channel", &CameraImpulseSource::channel)
      .Method("GenerateImpulse", &CameraImpulseSource::GenerateImpulse);
}

HD_COMPONENT(CameraImpulseListener, Component) {
  type.Field("gain", &CameraImpulseListener::gain).Field("channelMask", &CameraImpulseListener::channelMask);
}

// A strength of 0 makes the velocity zero, which the call below drops.
void CameraImpulseSource::GenerateImpulse(float strength) { GenerateImpulseWithVelocity(defaultVelocity * strength); }

void CameraImpulseSource::GenerateImpulseWithVelocity(Vec3 velocity) {
  // Written as a negated comparison so that a NaN duration is turned away along with zero and
  // negative ones.
  if (velocity == Vec3::Zero() || !(impulseDuration > 0.0f)) return;
  World* w = object() ? object()->world() : nullptr;
  if (!w) {
    Log::Warning("camera impulse from a source in no world: ignored");
    return;
  }
  // The record takes the source's settings as they stand now: changing the fields afterwards
  // affects only later impulses.
  CameraImpulse impulse;
  impulse.velocity = velocity;
  impulse.startTime = w->time();
  impulse.duration = impulseDuration;
  impulse.frequency = impulseFrequency;
  impulse.channel = channel;
  InstallVirtualCameras(*w).AddImpulse(impulse);
}

}  // namespace hd
