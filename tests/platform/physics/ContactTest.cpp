// Collision contacts: one enter per new touch, to both objects and to the
// body's object when the collider hangs below it.
#include "PhysicsFixture.h"

namespace hd::test {
namespace {

TEST_F(PhysicsTest, LandingGivesOneCollisionEnterToEachSide) {
  SceneObject* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject* ball = Ball("ball", {0, 2, 0});
  Record(floor);
  Record(ball);
  Steps(20);  // not yet down (it lands after about 27)
  EXPECT_TRUE(log.empty());
  Steps(120);  // landed, settled, resting
  EXPECT_EQ(log, (std::vector<std::string>{"floor.hit:ball", "ball.hit:floor"}));
  EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, CollidersBelowABodyReportToTheBodyObjectToo) {
  Box("floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject* machine = world.CreateObject("machine");
  machine->SetPosition({0, 1, 0});
  machine->AddComponent<PhysicsBody>();
  SceneObject* wheel = world.CreateObject("wheel", machine);
  wheel->SetLocalPosition({0, -0.5f, 0});
  wheel->AddComponent<SphereCollider>()->SetRadius(0.25f);
  Record(machine);
  Record(wheel);
  Steps(100);
  EXPECT_EQ(log, (std::vector<std::string>{"wheel.hit:floor", "machine.hit:floor"}));
  EXPECT_NEAR(machine->position().y, 0.75f, 0.02f);  // resting on the wheel
}

TEST_F(PhysicsTest, KinematicAndStaticThingsDoNotCollideWithEachOther) {
  SceneObject* wall = Box("wall", {});
  SceneObject* crate = Ball("crate", {0.2f, 0, 0});
  crate->GetComponent<PhysicsBody>()->SetKinematic(true);
  Record(wall);
  Record(crate);
  Steps(5);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace hd::test
