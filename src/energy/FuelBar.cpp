/*
 * Drives the fuel gauge from PlayerData's live energy and from the stored capacity. Each Update
 * computes the fraction, raises it to subscribers, then eases the fill image toward it. PlayerData
 * calls in through Instance when a charge completes, and both notification handlers end in the
 * same scale pulse.
 */
#include "energy/FuelBar.h"

#include <string>

#include "core/Mathf.h"
#include "core/SceneObject.h"
#include "core/TextLabel.h"
#include "core/Tween.h"
#include "core/TypeRegistry.h"
#include "core/UiImage.h"
#include "core/World.h"
#include "energy/PlayerData.h"
#include "shell/PlayerPrefKeys.h"
#include "util/TarvelUtilities.h"

namespace hd {
namespace {

constexpr float kFillRate = 7;  // per second: how fast the bar catches up
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.5f;

// Energy over capacity, unclamped; 0 while there is no capacity.
float Fraction(const PlayerData& data) {
  // Energy 30 with capacity 120 gives 0.25.
  return TarvelUtilities::Remap(data.GetMachineEnergy(), 0, data.GetMachineEnergyCapacity(), 0, 1);
}

}  // namespace

HD_COMPONENT(FuelBar, Behaviour) {
  type.Field("FuelFillImage", &FuelBar::FuelFillImage)
      .Field("capacityText", &FuelBar::capacityText)
      .Field("FuelCanImage", &FuelBar::FuelCanImage)
      .Field("onEnergyCapacityChangeEvent", &FuelBar::onEnergyCapacityChangeEvent)
      .Method("OnFuelIsFilled", &FuelBar::OnFuelIsFilled)
      .Method("OnFuelCapacityUpgraded", &FuelBar::OnFuelCapacityUpgraded);
}

void FuelBar::Awake() { Instance = this; }

void FuelBar::Start() {
  WriteCapacityLabel();
  const PlayerData* data = PlayerData::instace.Get();
  // The field, not SetFillAmount: the bar eases on the true fraction and the
  // image clamps only what it draws.
  if (UiImage* fill = FuelFillImage.Get(); fill && data) fill->fillAmount = Fraction(*data);
}

void FuelBar::Update() {
  const PlayerData* data = PlayerData::instace.Get();
  if (!data) return;
  const float f = Fraction(*data);
  // Raised before the image is looked up, so subscribers get it without one. It is the true
  // fraction, not the eased one, because the drained tint tests for exactly 0.
  onEnergyCapacityChangeEvent.Raise(f);
  if (UiImage* fill = FuelFillImage.Get()) {
    // A 0.02 s frame closes 0.14 of the gap; frames longer than 1/7 s are clamped to 1 and land on
    // the target instead of overshooting.
    const float t = Mathf::Clamp01(kFillRate * world().deltaTime());
    fill->fillAmount = fill->fillAmount + (f - fill->fillAmount) * t;
  }
}

void FuelBar::WriteCapacityLabel() {
  if (TextLabel* label = capacityText.Get())
    label->SetText(std::to_string(world().prefs().Get(PlayerPrefKeys::MachineFuelCapacity, 0)) + " L");
}

void FuelBar::OnFuelIsFilled() { Pulse(FuelCanImage.Get()); }

void FuelBar::OnFuelCapacityUpgraded() {
  // The label reads the store, so the new capacity must be stored before this call.
  WriteCapacityLabel();
  if (TextLabel* label = capacityText.Get()) Pulse(label->object());
}

void FuelBar::Pulse(SceneObject* target) {
  if (!target) return;
  Tweens* tweens = world().Get<Tweens>();
  if (!tweens) {
    target->SetLocalScale(Vec3::One());  // no tweening here: settle where a pulse would end
    return;
  }
  // The callback holds a Ref and checks it, as the target may be gone when the tween ends.
  const Ref<SceneObject> ref(target);
  tweens->Scale(target, {kPulseScale, kPulseScale, kPulseScale}, kPulseSeconds, Ease::Punch).OnComplete([ref] {
    if (SceneObject* o = ref.Get()) o->SetLocalScale(Vec3::One());
  });
}

}  // namespace hd
