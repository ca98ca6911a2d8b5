#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Curve.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec3.h"
#include "hub/EnergyLevels.h"
#include "hub/MachineLevels.h"
#include "shell/SFXClip.h"

namespace hd {

class ParticleEffect;
class SceneObject;
class TextLabel;
class TractorBattery;
class UiImage;

// The upgrade shop of the hub: digging power and energy capacity for
// "Cash", in tiers. A run of power purchases completes a machine tier and
// swaps the machine's model for the next one; a run of capacity purchases
// completes a battery tier and switches on the next battery model. Two bars
// show the progress through the current tiers, two labels the next prices
// (or "Full!"), and the two shop cameras back off by a unit per machine tier.
// The purchases are bound to the shop's buttons; the hub zones open and
// close the shop's panel.
class UpgradeManager : public Behaviour {
 public:
  static inline Ref<UpgradeManager> instance;

  static constexpr std::string_view kFullText = "Full!";
  static constexpr std::string_view kPriceSuffix = " <voffset=-.15em><size=140%>$</size> </voffset>";
  static constexpr int kPriceSteps = 5;
  static constexpr float kBarRate = 10;     // the bars' easing factor per second
  static constexpr float kCameraRate = 5;   // the upgrade camera's easing factor per second
  static constexpr float kTierFilled = 0.95f;  // a battery bar past this moves on to the next tier

  Ref<TextLabel> energyPriceText;
  Ref<TextLabel> digginPriceText;
  Ref<SceneObject> upgradeCameraTransform;
  Ref<SceneObject> storeCameraTransform;
  Ref<UiImage> machineIcon;
  Ref<UiImage> machineLevelProgressFill;
  Ref<UiImage> energyIcon;
  Ref<UiImage> energyLevelProgressFill;
  // The holder of the machine's model: its first child is the model, which
  // an upgrade replaces. Nothing else may live under it.
  Ref<SceneObject> playerTransform;
  std::vector<MachineLevels> machineLevels;
  std::vector<EnergyLevels> energyLevels;
  float upgradeAnimationDuration = 0;
  Curve upgradeAnimationCurve;  // scale factor over normalised time
  Ref<ParticleEffect> visualUpgradeParticles;
  Ref<ParticleEffect> powerUpgradeParticles;
  SFXClip upgradeSFX;
  int32_t energyLevel = 0;         // capacity purchases made
  int32_t diggingPowerLevel = 0;   // digging-power purchases made
  int32_t currentMachineLevel = 0;  // index of the current machine tier
  int32_t currentEnergyLevel = 0;   // index of the current battery tier
  int32_t currentPowerLevel = 0;    // price step of the next power purchase
  int32_t currentCapacityLevel = 0;  // price step of the next capacity purchase
  float remappedMachineLevel = 0;
  float remappedEnergyLevel = 0;
  bool isMachineLoaded = false;
  Vec3 oldUpgradeCamPosition;
  Vec3 oldStoreCamPosition;

  // The two purchases, bound to the shop's buttons.
  void UpgradeDiggingPower();
  void UpgradeMachineEnergyCapacity();

  // Progress of `count` purchases through a tier from `start` to `target`:
  // 0 at its start, 1 at its target, not clamped. A tier without length
  // (target at or below start) counts as complete.
  static float Progress(int32_t count, int32_t start, int32_t target);
  // The price step 0..4 of a progress.
  static int PriceStep(float progress);
  // A price as the labels show it: plain decimal digits, at most seven
  // significant ones, no trailing zeros, never an exponent (150, 12.5,
  // 1250000); the general format would turn large prices into 1.25E+06.
  static std::string FormatPrice(float price);

  // The machine's current model (the holder's first child, or the copy an
  // upgrade or the load made).
  SceneObject* CurrentModel() const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void UpdateEnergyData();
  void UpdateMachineData();
  void SetMachineLevel();
  void AnimateMachineOnUpgrade(SceneObject* machine);
  void SetEnergyLevel();
  void ResetCameraOffset();
  void LoadMachine();
  TimedSequence C_AnimateUpdatedMachine(Ref<SceneObject> machine);

  // The tier at the current index, or none past either end of the list (a
  // save made after the last tier, or by a build with more tiers).
  const MachineLevels* MachineTier() const;
  const EnergyLevels* EnergyTier() const;
  bool MachineFull() const;
  bool EnergyFull() const;
  // The machine's model replaced by a copy of `prefab`; the copy, or none.
  SceneObject* SwapModel(const Ref<SceneObject>& prefab);
  TractorBattery* Battery() const;
  void SetMachineFill(float fill);
  void SetEnergyFill(float fill);
  // What a price label was last given: the same price on the same text is
  // not formatted again (the labels are refreshed every frame).
  struct ShownPrice {
    float price = std::numeric_limits<float>::quiet_NaN();
    std::string text;
  };
  // Writes a price (or "Full!") only when it differs from what is shown.
  static void ShowPrice(TextLabel* label, const Vec2* entry, ShownPrice& shown);
  static void ShowFull(TextLabel* label);

  Ref<SceneObject> model_;
  // The bars' fills, kept here as well: a tier moves on by its bar even
  // where scene data gives no bar image.
  float machineFill_ = 0;
  float energyFill_ = 0;
  ShownPrice shownEnergyPrice_, shownMachinePrice_;
};

}  // namespace hd
