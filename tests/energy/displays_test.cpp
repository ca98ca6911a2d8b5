// The fuel gauge (bar, capacity label, pulses) and the drained tint with its flicker.
#include <gtest/gtest.h>

#include "core/MeshRenderer.h"
#include "core/Tween.h"
#include "energy/EnergyFixture.h"
#include "energy/TractorDarinedEffect.h"
#include "platform/tween/TweenSystem.h"
#include "shell/PlayerPrefKeys.h"

namespace hd {
namespace {

using test::EnergyWorld;

constexpr ColorRGBA kDefault{1, 1, 1, 1}, kDefaultGlow{0, 0, 0, 1};
constexpr ColorRGBA kIn{1, 0, 0, 1}, kInGlow{0.5f, 0, 0, 1};
constexpr ColorRGBA kOut{0, 0, 1, 1}, kOutGlow{0, 0, 0.5f, 1};

struct TintWorld : EnergyWorld {
  TractorDarinedEffect* tint = nullptr;
  MeshRenderer* body = nullptr;

  TintWorld() {
    SceneObject* machineBody = world.CreateObject("Body");
    body = machineBody->AddComponent<MeshRenderer>();
    tint = machineBody->AddComponent<TractorDarinedEffect>();
    tint->parts = {body};
    tint->defaultColor = kDefault;
    tint->defaultEmissiveColor = kDefaultGlow;
    tint->InWarningColor = kIn;
    tint->InWarningEmissiveColor = kInGlow;
    tint->OutWarningColor = kOut;
    tint->OutWarningEmissiveColor = kOutGlow;
    MakeMachine();
  }
  ColorRGBA Color() { return body->material().color; }
  ColorRGBA Glow() { return body->material().GetColor(Material::EmissionColor); }
};

void ExpectColor(const ColorRGBA& got, const ColorRGBA& want) {
  EXPECT_NEAR(got.r, want.r, 1e-4f);
  EXPECT_NEAR(got.g, want.g, 1e-4f);
  EXPECT_NEAR(got.b, want.b, 1e-4f);
  EXPECT_NEAR(got.a, want.a, 1e-4f);
}

TEST(FuelGauge, ShowsTheCapacityAndEasesTheBarTowardTheFraction) {
  EnergyWorld w;
  w.prefs().Set(PlayerPrefKeys::MachineFuelBar, 50);
  w.MakeMachine();
  EXPECT_EQ(w.capacityLabel->text, "100 L");
  EXPECT_FLOAT_EQ(w.fill->fillAmount, 0.5f);  // set at once when the scene starts

  float seen = -1;
  w.gauge->onEnergyCapacityChangeEvent.Add([&seen](float f) { seen = f; });
  w.data->SetMachineEnergy(100);
  w.Tick();
  EXPECT_FLOAT_EQ(seen, 1);  // every frame, with the true fraction
  EXPECT_NEAR(w.fill->fillAmount, 0.5f + 0.5f * (7 / 60.f), 1e-5f);  // one step of the ease
  w.Run(120);
  EXPECT_NEAR(w.fill->fillAmount, 1, 1e-3f);
}

TEST(FuelGauge, PulsesTheFuelCanWhenAChargeCompletesAndTheLabelOnAnUpgrade) {
  EnergyWorld w;
  InstallTweens(w.world);
  w.prefs().Set(PlayerPrefKeys::MachineFuelBar, 40);
  w.MakeMachine();
  w.data->SetChargingState();
  w.data->FillMachineEnergy(100);
  w.Run(3);
  EXPECT_GT(w.fuelCan->localScale().x, 1.1f);  // mid-pulse
  w.Run(32);  // past 0.5 s
  EXPECT_EQ(w.fuelCan->localScale(), Vec3::One());

  w.prefs().Set(PlayerPrefKeys::MachineFuelCapacity, 150);
  w.gauge->OnFuelCapacityUpgraded();
  EXPECT_EQ(w.capacityLabel->text, "150 L");
  w.Run(3);
  EXPECT_GT(w.capacityLabel->object()->localScale().x, 1.1f);
  w.Run(32);
  EXPECT_EQ(w.capacityLabel->object()->localScale(), Vec3::One());
}

TEST(DrainedTint, FollowsTheEnergyFraction) {
  TintWorld w;
  w.Tick();
  ExpectColor(w.Color(), kDefault);
  ExpectColor(w.Glow(), kDefaultGlow);
  w.data->SetMachineEnergy(50);
  w.Tick();
  ExpectColor(w.Color(), ColorRGBA::Lerp(kDefault, kIn, 0.5f));
  ExpectColor(w.Glow(), ColorRGBA::Lerp(kDefaultGlow, kInGlow, 0.5f));
}

TEST(DrainedTint, FlickersBetweenTheWarningColoursWhileEmpty) {
  TintWorld w;
  w.data->ReduceMachineEnergy(100);
  w.Tick();  // the first half starts: out-warning toward in-warning
  EXPECT_TRUE(w.tint->isFlashing);
  ExpectColor(w.Color(), kOut);
  w.Run(30);
  ExpectColor(w.Color(), ColorRGBA::Lerp(kOut, kIn, 0.5f));
  w.Run(30);  // 1 s: the half ends on the in-warning pair, the second begins
  ExpectColor(w.Color(), kIn);
  ExpectColor(w.Glow(), kInGlow);
  EXPECT_TRUE(w.tint->learpingIn);
  w.Run(30);
  ExpectColor(w.Color(), ColorRGBA::Lerp(kIn, kOut, 0.5f));
  w.Run(30);
  ExpectColor(w.Color(), kOut);
  ExpectColor(w.Glow(), kOutGlow);
}

TEST(DrainedTint, EnergyBackMidHalfLetsThatHalfFinishThenFollowsTheFraction) {
  TintWorld w;
  w.data->ReduceMachineEnergy(100);
  w.Run(61);  // into the second half, which is a chained one
  w.data->SetMachineEnergy(1);
  w.Run(10);
  EXPECT_FALSE(w.tint->isFlashing);
  ExpectColor(w.Color(), ColorRGBA::Lerp(kIn, kOut, 10 / 60.f));  // the running half still writes last
  w.Run(55);  // that half has ended and no other began
  ExpectColor(w.Color(), ColorRGBA::Lerp(kDefault, kIn, 0.99f));

  // Empty again while such a half still runs: one flicker goes on, not two.
  w.data->ReduceMachineEnergy(100);
  w.Run(61);
  w.data->SetMachineEnergy(1);
  w.Tick();
  w.data->ReduceMachineEnergy(100);
  w.Run(200);
  EXPECT_TRUE(w.tint->isFlashing);
  EXPECT_EQ(w.world.sequences().ActiveCount(), 1u);
}

}  // namespace
}  // namespace hd
