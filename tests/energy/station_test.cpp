// The charging station: a charge that takes time in proportion to the
// energy missing, broken off by leaving, ignored when full or already
// charging, and one pair of handlers however often it is switched.
#include <gtest/gtest.h>

#include "core/ParticleEffect.h"
#include "energy/EnergyFixture.h"
#include "energy/EnergyStation.h"
#include "shell/PlayerPrefKeys.h"
#include "util/CustomTrigger.h"

namespace hd {
namespace {

struct StationWorld : test::EnergyWorld {
  EnergyStation* station = nullptr;
  CustomTrigger* volume = nullptr;
  ParticleEffect* particles = nullptr;

  // A machine at `energy` of 100 and a station that charges from empty in `chargeDuration`.
  explicit StationWorld(int energy, float chargeDuration = 4) {
    prefs().Set(PlayerPrefKeys::MachineFuelBar, energy);
    MakeMachine();
    SceneObject* root = world.CreateObject("Station");
    root->SetActive(false);
    volume = root->AddComponent<CustomTrigger>();
    particles = world.CreateObject("Sparks", root)->AddComponent<ParticleEffect>();
    particles->playOnAwake = false;
    station = root->AddComponent<EnergyStation>();
    station->trigger = volume;
    station->chargingParticleSystem = particles;
    station->chargeDuration = chargeDuration;
    root->SetActive(true);
    Tick();
  }
  void Enter() { volume->OnEnter.Raise(nullptr); }
  void Exit() { volume->OnExit.Raise(nullptr); }
  int FullSounds() const {
    int n = 0;
    for (int i = 0; i < sounds.Played(); ++i)
      if (sounds.sfx->Sources[static_cast<size_t>(i)]->clip == "full") ++n;
    return n;
  }
  // Frames until the running charge ends (at most a minute).
  int FramesToFinish() {
    int frames = 0;
    while (station->charging && frames < 3600) {
      Tick();
      ++frames;
    }
    return frames;
  }
};

TEST(EnergyStation, AChargeTakesTimeInProportionToTheEnergyMissing) {
  struct Case {
    int from;
    int frames;  // at 60 frames a second, chargeDuration 4
  } cases[] = {{0, 240}, {75, 60}, {50, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    StationWorld w(c.from);
    w.Enter();
    EXPECT_TRUE(w.station->charging);
    EXPECT_TRUE(w.particles->isPlaying());
    EXPECT_NEAR(w.FramesToFinish(), c.frames, 1);
    EXPECT_EQ(w.data->GetMachineEnergy(), 100);
    EXPECT_FALSE(w.particles->isPlaying());
    EXPECT_EQ(w.FullSounds(), 1);  // the completion effects, once
    EXPECT_EQ(w.prefs().Get(PlayerPrefKeys::MachineFuelBar), 100);
  }
}

TEST(EnergyStation, TheEnergyRisesLinearlyAndASecondEnterDoesNotRestartIt) {
  StationWorld w(0);
  w.Enter();
  w.Run(60);
  EXPECT_NEAR(w.data->GetMachineEnergy(), 25, 0.5f);
  w.Enter();  // another collider of the machine
  w.Run(60);
  EXPECT_NEAR(w.data->GetMachineEnergy(), 50, 0.5f);
  EXPECT_NEAR(w.FramesToFinish(), 120, 1);
  EXPECT_EQ(w.FullSounds(), 1);
}

TEST(EnergyStation, LeavingBreaksTheChargeOffAndTheNextOneCoversOnlyWhatIsMissing) {
  StationWorld w(0);
  w.Enter();
  w.Run(120);
  w.Exit();
  EXPECT_FALSE(w.station->charging);
  EXPECT_FALSE(w.particles->isPlaying());
  const float reached = w.data->GetMachineEnergy();
  EXPECT_NEAR(reached, 50, 0.5f);
  w.Run(60);
  EXPECT_EQ(w.data->GetMachineEnergy(), reached);
  EXPECT_EQ(w.FullSounds(), 0);

  w.Enter();
  EXPECT_NEAR(w.FramesToFinish(), 120, 1);
  EXPECT_EQ(w.data->GetMachineEnergy(), 100);
  EXPECT_EQ(w.FullSounds(), 1);
}

TEST(EnergyStation, AFullMachineIsNotCharged) {
  StationWorld w(100);
  w.Enter();
  EXPECT_FALSE(w.station->charging);
  EXPECT_FALSE(w.particles->isPlaying());
  EXPECT_FALSE(w.data->_isCharging);
}

TEST(EnergyStation, WithoutAChargeDurationTheMachineFillsInTheFrameOfEntry) {
  StationWorld w(30, 0);
  w.Enter();
  EXPECT_EQ(w.data->GetMachineEnergy(), 100);
  EXPECT_FALSE(w.station->charging);
  EXPECT_EQ(w.FullSounds(), 1);
}

TEST(EnergyStation, SwitchingItOffAndOnKeepsOnePairOfHandlersAndItStillCharges) {
  StationWorld w(0);
  w.Enter();
  w.Run(30);
  for (int i = 0; i < 2; ++i) {
    w.station->object()->SetActive(false);
    w.station->object()->SetActive(true);
  }
  EXPECT_EQ(w.volume->OnEnter.ListenerCount(), 1u);
  EXPECT_EQ(w.volume->OnExit.ListenerCount(), 1u);
  // Switched off mid-charge: the charge ended with it, and a new one starts.
  EXPECT_FALSE(w.station->charging);
  const float reached = w.data->GetMachineEnergy();
  w.Enter();
  EXPECT_TRUE(w.station->charging);
  EXPECT_NEAR(w.FramesToFinish(), (100 - reached) * 4 / 100 * 60, 1);
  EXPECT_EQ(w.data->GetMachineEnergy(), 100);
}

}  // namespace
}  // namespace hd
