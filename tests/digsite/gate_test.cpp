// Gates: one point per strike whatever the power, the health bar, the
// destruction (once) and the pieces thrown along the gate's own axes.
#include <gtest/gtest.h>

#include "digsite/DigSiteFixture.h"
#include "platform/physics/InstallPhysics.h"

namespace hd::test {
namespace {

TEST(Gate, EveryStrikeTakesOnePointUntilTheLastDestroysTheGate) {
  DigSiteWorld w;
  w.MakeGate(1);
  Gate* gate = w.MakeGate(3);
  w.Start();
  UiImage* fill = gate->healthFill.Get();
  gate->Hit();
  EXPECT_NEAR(fill->fillAmount, 2 / 3.f, 1e-6f);
  gate->Hit();
  EXPECT_NEAR(fill->fillAmount, 1 / 3.f, 1e-6f);
  EXPECT_FALSE(gate->IsDestroyed());
  EXPECT_TRUE(gate->healthHandler->activeSelf());
  EXPECT_EQ(w.Plays("gate_hit"), 2);
  EXPECT_EQ(w.Stored("DESTRUCTABLE_1"), -1);

  gate->Hit();
  EXPECT_EQ(fill->fillAmount, 0);
  EXPECT_FALSE(gate->healthHandler->activeSelf());
  EXPECT_TRUE(gate->IsDestroyed());
  EXPECT_EQ(w.Stored("DESTRUCTABLE_1"), 1);
  EXPECT_EQ(w.Plays("gate_break"), 1);
  EXPECT_FALSE(gate->GetComponent<Collider>()->enabled());
  EXPECT_FALSE(gate->object()->FindChild("Whole")->activeSelf());
  EXPECT_TRUE(gate->destructableGate->activeInHierarchy());  // on again after the children went off

  // The pieces crumble away; the gate's own object stays.
  w.Run(0.6f);
  for (SceneObject* piece : gate->destructableGate->children()) EXPECT_FALSE(piece->activeSelf());
  EXPECT_TRUE(gate->object()->activeSelf());

  // A late strike from a sensor still aiming at it changes nothing.
  gate->Hit();
  gate->Destruct();
  EXPECT_EQ(gate->currentHealth, 0);
  EXPECT_EQ(w.Plays("gate_hit"), 3);
  EXPECT_EQ(w.Plays("gate_break"), 1);
}

TEST(Gate, AGateOfOneFallsToItsFirstStrike) {
  DigSiteWorld w;
  Gate* gate = w.MakeGate(1);
  w.Start();
  gate->Hit();
  EXPECT_TRUE(gate->IsDestroyed());
  EXPECT_EQ(w.Stored("DESTRUCTABLE_0"), 1);
}

TEST(Gate, TheBombDestroysAFullGateAndLeavesItsBarAsItWas) {
  DigSiteWorld w;
  Gate* gate = w.MakeGate(5);
  w.Start();
  gate->Destruct();
  EXPECT_TRUE(gate->IsDestroyed());
  EXPECT_EQ(gate->healthFill->fillAmount, 1);
  EXPECT_TRUE(gate->healthHandler->activeSelf());
  EXPECT_EQ(w.Stored("DESTRUCTABLE_0"), 1);
}

TEST(Gate, PiecesAreThrownAlongTheGatesOwnRightAndUpNeverItsForward) {
  DigSiteWorld w;
  InstallPhysics(w.world);
  Physics::gravity = {0, -9.81f, 0};
  Gate* gate = w.MakeGate(1, {0, 0, 0}, {0, 90, 0});  // right is world -z, forward world +x
  w.Start();
  gate->Destruct();
  w.Tick();
  const Vec3 right = gate->object()->right();
  const Vec3 forward = gate->object()->forward();
  for (SceneObject* piece : gate->destructableGate->children()) {
    const Vec3 v = piece->GetComponent<PhysicsBody>()->velocity();
    EXPECT_NEAR(Vec3::Dot(v, forward), 0, 1e-3f);
    EXPECT_GE(Vec3::Dot(v, right), 2 - 1e-3f);
    EXPECT_LE(Vec3::Dot(v, right), 4 + 1e-3f);
    EXPECT_GT(v.y, 4);  // 5 to 9 up, less one frame of gravity
  }
}

}  // namespace
}  // namespace hd::test
