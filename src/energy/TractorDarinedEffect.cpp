/*
 * Colours the listed renderers from the energy fraction that FuelBar raises each frame. A fraction
 * other than 0 paints a blend of default and warning colours directly; exactly 0 starts a timed
 * sequence whose halves chain to one another, each reversing the direction of the last. isFlashing
 * keeps the repeated empty events from starting more flickers, and the flicker_ number tells a
 * half whether it still belongs to the current one.
 */
#include "energy/TractorDarinedEffect.h"

#include "core/Material.h"
#include "core/MeshRenderer.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "energy/FuelBar.h"

namespace hd {

HD_COMPONENT(TractorDarinedEffect, Behaviour) {
  type.Field("parts", &TractorDarinedEffect::parts)
      .Field("inDuration", &TractorDarinedEffect::inDuration)
      .Field("outDuration", &TractorDarinedEffect::outDuration)
      .Field("flickerDuration", &TractorDarinedEffect::flickerDuration)
      .Field("InWarningColor", &TractorDarinedEffect::InWarningColor)
      .Field("InWarningEmissiveColor", &TractorDarinedEffect::InWarningEmissiveColor)
      .Field("OutWarningColor", &TractorDarinedEffect::OutWarningColor)
      .Field("OutWarningEmissiveColor", &TractorDarinedEffect::OutWarningEmissiveColor)
      .Field("defaultColor", &TractorDarinedEffect::defaultColor)
      .Field("defaultEmissiveColor", &TractorDarinedEffect::defaultEmissiveColor)
      .Method("EnergyCapacityChange", &TractorDarinedEffect::EnergyCapacityChange);
}

void TractorDarinedEffect::Start() {
  started_ = true;
  // FuelBar sets Instance in its Awake, so it must have awoken before this runs. The Ref is kept
  // so that Unsubscribe addresses the same gauge.
  fuelBar = FuelBar::Instance;
  Subscribe();
}

void TractorDarinedEffect::OnEnable() {
  // Before Start there is no gauge to subscribe to, so the first enable is skipped.
  if (started_) Subscribe();
}

void TractorDarinedEffect::OnDisable() {
  Unsubscribe();
  // Switching off ended the flicker's sequences; the next empty frame starts a new one.
  isFlashing = false;
}

void TractorDarinedEffect::Subscribe() {
  if (FuelBar* gauge = fuelBar.Get()) {
    // Removing first leaves one registration however often this is called.
    gauge->onEnergyCapacityChangeEvent.Remove(this, &TractorDarinedEffect::EnergyCapacityChange);
    gauge->onEnergyCapacityChangeEvent.Add(this, &TractorDarinedEffect::EnergyCapacityChange);
  }
}

void TractorDarinedEffect::Unsubscribe() {
  if (FuelBar* gauge = fuelBar.Get())
    gauge->onEnergyCapacityChangeEvent.Remove(this, &TractorDarinedEffect::EnergyCapacityChange);
}

void TractorDarinedEffect::Paint(const ColorRGBA& color, const ColorRGBA& emission) {
  for (const Ref<MeshRenderer>& part : parts) {
    MeshRenderer* renderer = part.Get();
    if (!renderer) continue;
    Material& material = renderer->material();  // each part's own copy
    material.color = color;
    material.SetColor(Material::EmissionColor, emission);
  }
}

void TractorDarinedEffect::EnergyCapacityChange(float progress) {
  // A full machine gives f = 0 and the default colours; a fraction of 0.25 gives f = 0.75, three
  // quarters of the way to the warning colours.
  if (progress != 0) {
    if (isFlashing) {
      // Stopped before painting, so that this half does not paint over the tint. The handle covers
      // the first half of a flicker.
      if (_colorlerping.IsRunning()) StopSequence(_colorlerping);
      isFlashing = false;
    }
    const float f = 1 - progress;
    Paint(ColorRGBA::Lerp(defaultColor, InWarningColor, f), ColorRGBA::Lerp(defaultEmissiveColor, InWarningEmissiveColor, f));
    return;
  }
  // The event comes every frame; without this return each empty frame would start another
  // sequence.
  if (isFlashing) return;
  if (_colorlerping.IsRunning()) StopSequence(_colorlerping);
  // Must come before C_LerpColoring reads the number. If a half of flicker 1 is still running when
  // flicker 2 begins, it finds 1 != 2 at its end and chains nothing.
  ++flicker_;
  _colorlerping = StartSequence(C_LerpColoring());
  isFlashing = true;
}

TimedSequence TractorDarinedEffect::C_LerpColoring() { return C_LerpColoringHalf(flicker_); }

TimedSequence TractorDarinedEffect::C_LerpColoringHalf(uint64_t flicker) {
  // Start time stays a double and is subtracted before narrowing to float, which keeps t precise
  // after a long run.
  const double start = world().time();
  const float duration = flickerDuration;
  while (world().time() < start + duration) {
    const float t = static_cast<float>((world().time() - start) / duration);
    if (learpingIn) {
      Paint(ColorRGBA::Lerp(InWarningColor, OutWarningColor, t),
            ColorRGBA::Lerp(InWarningEmissiveColor, OutWarningEmissiveColor, t));
    } else {
      Paint(ColorRGBA::Lerp(OutWarningColor, InWarningColor, t),
            ColorRGBA::Lerp(OutWarningEmissiveColor, InWarningEmissiveColor, t));
    }
    co_await NextFrame();
  }
  // The loop ends before painting t = 1, so the exact end colours are set here; the next half
  // starts from them.
  if (learpingIn) {
    Paint(OutWarningColor, OutWarningEmissiveColor);
  } else {
    Paint(InWarningColor, InWarningEmissiveColor);
  }
  learpingIn = !learpingIn;
  // The chained half is not kept in _colorlerping: once the flicker is
  // stopped it runs to its end and starts no further half.
  if (isFlashing && flicker == flicker_) StartSequence(C_LerpColoringHalf(flicker));
}

}  // namespace hd
