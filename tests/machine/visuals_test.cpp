// The machine's visuals: the code-driven hammer, the wheels and trails, the
// battery model and the capsule of the stored machine level; and the
// trigger-volume digger.
#include "SensorFixture.h"

#include "core/ParticleEffect.h"
#include "digsite/TileEase.h"
#include "machine/Digger.h"
#include "machine/HammerAnimator.h"
#include "machine/PlayerColliderHandler.h"
#include "machine/TractorBattery.h"
#include "machine/TractorWheels.h"

namespace hd::test {
namespace {

using VisualsTest = MachineTest;

// A running hammer cycle shows up as one active sequence in the world, so ActiveCount tells how
// many cycles are driving the pivots. A frame here is 0.02 s.
TEST_F(VisualsTest, HammerCyclesWhileTilesAreInRangeAndTheArmSwingsTheLongWay) {
  SceneObject* root = Holder("Hammer");
  SceneObject* arm = world.CreateObject("Arm", root);
  SceneObject* hammer = world.CreateObject("Hammer", arm);
  auto* h = root->AddComponent<HammerAnimator>();
  h->hammerArmPivot = arm;
  h->hammerPivot = hammer;
  root->SetActive(true);
  Frame();

  h->SetAnimation(true);
  h->SetAnimation(true);  // one cycle only
  EXPECT_EQ(world.sequences().ActiveCount(), 1u);
  Frames(5);  // 0.1 s: half of the 0.2 s swing in
  // Component-wise toward (sin -175, 0, 0, cos -175): halfway is already
  // about 175 degrees round, not 5.
  EXPECT_GT(Quat::Angle(Quat::Identity(), arm->localRotation()), 170);
  // The hammer heads for 160 degrees, so 5 of the swing's 10 frames put it at 80.
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), hammer->localRotation()), 80, 1);
  Frames(5);
  EXPECT_EQ(arm->localRotation(), HammerAnimator::TargetRotation({-350, 0, 0}));
  EXPECT_EQ(hammer->localRotation(), Quat::Euler(160, 0, 0));

  // Both pivots are at the far end of the swing here, so stopping must still bring them back to
  // rest; 30 frames leave time for that.
  h->SetAnimation(false);  // the running cycle finishes and does not repeat
  Frames(30);
  EXPECT_EQ(arm->localRotation(), Quat::Identity());
  EXPECT_EQ(hammer->localRotation(), Quat::Identity());
  EXPECT_EQ(world.sequences().ActiveCount(), 0u);

  // A stopped animator can be started afresh once its last cycle has run out.
  h->SetAnimation(true);
  Frames(40);  // past a whole cycle: the next has begun
  EXPECT_GT(Quat::Angle(Quat::Identity(), hammer->localRotation()), 1);
}

// Since switching off lets the running cycle finish, switching on again at once must carry on with
// that cycle and not add a second one that would drive the same pivots.
TEST_F(VisualsTest, QuickOffAndOnKeepsOneHammerCycle) {
  SceneObject* root = Holder("Hammer");
  auto* h = root->AddComponent<HammerAnimator>();
  h->hammerArmPivot = world.CreateObject("Arm", root);
  h->hammerPivot = world.CreateObject("Hammer", root);
  root->SetActive(true);
  Frame();
  h->SetAnimation(true);
  // The switches come at frames 3 and 6 and the loop ends at frame 9, or 0.18 s, all within the
  // first 0.2 s swing.
  Frames(3);
  for (int i = 0; i < 2; ++i) {
    h->SetAnimation(false);
    h->SetAnimation(true);
    Frames(3);
  }
  EXPECT_EQ(world.sequences().ActiveCount(), 1u);
  // A cycle fits in 40 frames, so 200 frames hold at least five; a duplicate that appeared on
  // repeating would show up in the count.
  Frames(200);  // several cycles on
  EXPECT_EQ(world.sequences().ActiveCount(), 1u);
  h->SetAnimation(false);
  Frames(60);
  EXPECT_EQ(world.sequences().ActiveCount(), 0u);
}

TEST_F(VisualsTest, WheelsFollowTheStickAndTheTrailFollowsTheLevel) {
  // Each pass builds its own MachineWorld, so no stick or trail state carries over.
  for (bool snow : {true, false}) {
    MachineWorld w;
    w.Stick();
    SceneObject* machine = w.Holder("Machine");
    auto* data = machine->AddComponent<PlayerData>();
    data->isSnow = snow;
    SceneObject* wheel = w.world.CreateObject("Wheel", machine);
    SceneObject* snowTrail = w.world.CreateObject("Snow", machine);
    SceneObject* rockTrail = w.world.CreateObject("Rock", machine);
    auto* wheels = machine->AddComponent<TractorWheels>();
    wheels->speed = 10;
    wheels->wheels = {wheel};
    wheels->snowTrail = snowTrail;
    wheels->rockTrail = rockTrail;
    machine->SetActive(true);
    w.Frame();
    EXPECT_EQ(snowTrail->activeSelf(), snow);
    EXPECT_EQ(rockTrail->activeSelf(), !snow);

    w.Drag({500, 500}, {0, 50});  // half deflection: 5 degrees a frame
    // Read after the drag, so the comparison spans just the one frame that follows.
    const Quat before = wheel->localRotation();
    w.Frame();
    // Speed 10 at half deflection gives 5 degrees, negative about x. The turned up vectors are
    // compared because a quaternion and its negation stand for the same rotation.
    EXPECT_TRUE(Near(wheel->localRotation() * Vec3::Up(), Quat::Euler(-5, 0, 0) * (before * Vec3::Up()), 1e-4f));
    w.Release();
    const Quat stopped = wheel->localRotation();
    w.Frames(3);
    EXPECT_EQ(wheel->localRotation(), stopped);
  }
}

TEST_F(VisualsTest, BatteryAndCapsuleFollowTheStoredLevels) {
  struct Case {
    const char* what;
    int energyLevel, machineLevel;  // -1: not stored
    int shownBattery;
    float radius;
  };
  // List positions count from 0, so machine level 2 picks the third capsule (radius 0.7) and level
  // 9 is held to that same entry. With nothing stored the capsule keeps its own 0.4 instead of
  // taking the first entry's 0.5.
  const Case cases[] = {{"fresh game: first model, scene capsule", -1, -1, 0, 0.4f},
                        {"machine level 2", 1, 2, 1, 0.7f},
                        {"levels past the lists: the last entries", 7, 9, 2, 0.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MachineWorld w;
    // The levels go in before the machine is activated, and -1 leaves the key absent rather than
    // storing a value.
    if (c.energyLevel >= 0) w.prefs->Set("ENERGY_LEVEL", c.energyLevel);
    if (c.machineLevel >= 0) w.prefs->Set("MACHINE_LEVEL", c.machineLevel);
    SceneObject* machine = w.Holder("Machine");
    auto* capsule = machine->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.2f;
    machine->AddComponent<PlayerColliderHandler>()->colliderValues = {
        {{0, 0.5f, 0}, 0.5f, 1.4f}, {{0, 0.6f, 0}, 0.6f, 1.6f}, {{0, 0.7f, 0.1f}, 0.7f, 1.8f}};
    SceneObject* model = w.world.CreateObject("Model", machine);
    std::vector<Ref<SceneObject>> batteries;
    for (int i = 0; i < 3; ++i) batteries.push_back(w.world.CreateObject("Battery", model));
    model->AddComponent<TractorBattery>()->battries = batteries;
    machine->SetActive(true);
    w.Frame();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(batteries[static_cast<size_t>(i)]->activeSelf(), i == c.shownBattery);
    EXPECT_FLOAT_EQ(capsule->radius, c.radius);
    if (c.machineLevel == 2) {
      EXPECT_FLOAT_EQ(capsule->height, 1.8f);
      EXPECT_EQ(capsule->center, (Vec3{0, 0.7f, 0.1f}));
    }
    // Called directly, the switch also turns the old model off: in the second case battery 1 was
    // showing until now.
    model->GetComponent<TractorBattery>()->ActivateBattary(0);
    EXPECT_TRUE(batteries[0]->activeSelf());
    EXPECT_FALSE(batteries[1]->activeSelf());
  }
}

TEST_F(SensorTest, TheDiggerStrikesATileAsItsColliderEntersWhateverTheEnergy) {
  SceneObject* striker = Holder("Digger");
  striker->SetPosition({0, 0.5f, 5});
  striker->AddComponent<PhysicsBody>()->isKinematic = true;
  striker->AddComponent<SphereCollider>()->isTrigger = true;
  auto* effect = world.CreateObject("Dust", striker)->AddComponent<ParticleEffect>();
  // Off, so that isPlaying below shows the strike started the effect.
  effect->playOnAwake = false;
  effect->loop = false;
  auto* digger = striker->AddComponent<Digger>();
  digger->diggingEffect = effect;
  striker->SetActive(true);
  Tile* tile = AddTile(8);
  auto* ease = tile->object()->AddComponent<TileEase>();
  ease->duration = 0.3f;
  Box("Rock", {0, 0.5f, 8}, {0.2f, 0.2f, 0.2f});  // no tile: ignored
  // Empty on purpose: the strike must land without energy and must not take the value below 0.
  data->SetMachineEnergy(0);
  Frame();

  // The jump from z 5 to 8.5 is what makes the colliders overlap, so the enter event falls within
  // the next two frames.
  striker->SetPosition({0, 0.5f, 8.5f});
  Frames(2);
  EXPECT_EQ(tile->curHealth, 200);
  EXPECT_EQ(data->MachineEnergy, 0);
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_LT(tile->object()->localPosition().y, 0.5f);  // sunk
  EXPECT_GT(vcam->GetNoise()->amplitudeGain, 0);
  // The digger stays where it is, so the overlap lasts; a strike on each frame would have changed
  // the health again.
  Frames(5);
  EXPECT_EQ(tile->curHealth, 200);  // once per entry
}

}  // namespace
}  // namespace hd::test
