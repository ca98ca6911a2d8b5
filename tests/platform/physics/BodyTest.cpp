// Bodies: forces, impulses, sleep, kinematic switching, drag, locks and the step.
#include "PhysicsFixture.h"

namespace hd::test {
namespace {

class BodyTest : public PhysicsTest {
 protected:
  // A body floating free (no gravity, nothing around it).
  PhysicsBody* Free(float mass = 1) {
    SceneObject* o = Ball("free", {0, 10, 0});
    auto* b = o->GetComponent<PhysicsBody>();
    b->SetUseGravity(false);
    b->SetMass(mass);
    b->SetAngularDrag(0);
    return b;
  }
};

// Pushes its body in every FixedUpdate, the way movement code does.
struct Pusher : Behaviour {
  Vec3 force;
  ForceMode mode = ForceMode::Force;
  int steps = 1;  // how many steps to push for
  void FixedUpdate() override {
    if (steps-- > 0) GetComponent<PhysicsBody>()->AddForce(force, mode);
  }
};

TEST_F(BodyTest, ForcesAndImpulsesFollowTheirMode) {
  struct Case {
    const char* what;
    ForceMode mode;
    float mass;
    float expected;  // velocity after one step of 0.02 with a push of 10
  };
  const Case cases[] = {
      {"force: over the step, by mass", ForceMode::Force, 2, 10.0f / 2 * 0.02f},
      {"acceleration: over the step", ForceMode::Acceleration, 2, 10 * 0.02f},
      {"impulse: at once, by mass", ForceMode::Impulse, 2, 10.0f / 2},
      {"velocity change: at once", ForceMode::VelocityChange, 2, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsBody* body = Free(c.mass);
    auto* push = body->object()->AddComponent<Pusher>();
    push->force = {10, 0, 0};
    push->mode = c.mode;
    Steps(1);  // Start runs, then the first FixedUpdate pushes
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
    Steps(1);  // nothing carries over into the next step
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
    world.DestroyImmediate(body->object());
  }
}

TEST_F(BodyTest, ImpulsesReachASleepingBody) {
  Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject* part = Box("part", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  auto* body = part->AddComponent<PhysicsBody>();
  Steps(200);  // four seconds at rest
  ASSERT_TRUE(body->IsSleeping());
  const Vec3 rest = part->position();

  body->AddForce({0, 5, 0}, ForceMode::Impulse);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_NEAR(body->velocity().y, 5, 1e-4f);
  body->AddTorque({0, 1, 0}, ForceMode::Impulse);
  EXPECT_GT(body->angularVelocity().y, 0);
  Steps(5);
  EXPECT_GT(part->position().y, rest.y + 0.3f);
  EXPECT_NE(part->rotation().y, 0);
}

TEST_F(BodyTest, SleepersFallWhenWhatTheyRestOnMovesOrGoes) {
  SceneObject* tile = Box("tile", {0, -0.5f, 0});
  SceneObject* shelf = Box("shelf", {3, -0.5f, 0});
  SceneObject* a = Box("a", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  SceneObject* b = Box("b", {3, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  auto* onTile = a->AddComponent<PhysicsBody>();
  auto* onShelf = b->AddComponent<PhysicsBody>();
  Steps(200);
  ASSERT_TRUE(onTile->IsSleeping());
  ASSERT_TRUE(onShelf->IsSleeping());

  tile->GetComponent<Collider>()->SetEnabled(false);  // a dead tile's collider goes off
  shelf->SetPosition({3, -1.5f, 0});                  // a sinking tile
  Steps(30);
  EXPECT_LT(a->position().y, -1);
  EXPECT_NEAR(b->position().y, -0.75f, 0.05f);  // came to rest on the shelf again
}

TEST_F(BodyTest, SpinIsCappedAndRotationLocksHold) {
  PhysicsBody* body = Free();
  body->AddTorque({1000, 1000, 1000}, ForceMode::Impulse);
  EXPECT_NEAR(body->angularVelocity().Length(), body->maxAngularVelocity, 0.5f);
  Steps(3);
  EXPECT_LE(body->angularVelocity().Length(), body->maxAngularVelocity + 0.5f);

  PhysicsBody* locked = Free();
  locked->SetFreezeRotation(true, false, true);
  locked->AddTorque({5, 5, 5}, ForceMode::Impulse);
  EXPECT_EQ(locked->angularVelocity().x, 0);
  EXPECT_EQ(locked->angularVelocity().z, 0);
  EXPECT_GT(locked->angularVelocity().y, 0);
  Steps(10);
  const Vec3 up = locked->object()->up();
  EXPECT_NEAR(up.y, 1, 1e-5f);  // turned about y only
}

TEST_F(BodyTest, KinematicSwitchingLeavesNothingBehind) {
  SceneObject* o = Ball("bomb", {0, 10, 0});
  auto* body = o->GetComponent<PhysicsBody>();
  Steps(10);
  ASSERT_LT(body->velocity().y, -1);

  body->SetKinematic(true);  // stays where it is
  EXPECT_EQ(body->velocity(), Vec3::Zero());
  const Vec3 held = o->position();
  body->AddForce({0, 100, 0}, ForceMode::Impulse);  // ignored while kinematic
  body->SetVelocity({3, 0, 0});
  Steps(10);
  EXPECT_EQ(o->position(), held);

  // Back to dynamic: it starts from rest and falls under gravity alone.
  body->SetKinematic(false);
  EXPECT_EQ(body->velocity(), Vec3::Zero());
  EXPECT_EQ(body->angularVelocity(), Vec3::Zero());
  Steps(1);
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 1e-4f);
  EXPECT_NEAR(body->velocity().x, 0, 1e-6f);

  // Written as a field, the switch comes at the next step.
  body->isKinematic = true;
  Steps(1);
  const Vec3 parked = o->position();
  Steps(5);
  EXPECT_EQ(o->position(), parked);

  // Moved by code, a kinematic body goes where it is put.
  o->SetPosition({5, 5, 5});
  Steps(1);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({5, 0, 5}, Vec3::Up(), hit, 10));
}

TEST_F(BodyTest, KinematicPartsSwitchedToFallingFlyWithTheirImpulse) {
  // A broken tile's part: kinematic and weightless until its layer breaks.
  SceneObject* part = Box("part", {0, 1, 0}, {0.3f, 0.3f, 0.3f});
  auto* body = part->AddComponent<PhysicsBody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  Steps(3);
  body->SetKinematic(false);
  body->SetUseGravity(true);
  body->AddForce(Vec3::Up() * 8, ForceMode::Impulse);
  body->AddTorque(Vec3::One() * 230, ForceMode::Impulse);
  EXPECT_NEAR(body->velocity().y, 8, 1e-4f);
  Steps(10);
  EXPECT_GT(part->position().y, 2);
  EXPECT_GT(body->angularVelocity().Length(), 100);
}

TEST_F(BodyTest, DragGravityAndAChangedStep) {
  PhysicsBody* body = Free();
  body->SetDrag(2);
  body->SetVelocity({10, 0, 0});
  Steps(1);
  EXPECT_NEAR(body->velocity().x, 10 / (1 + 2 * 0.02f), 1e-3f);

  body->SetDrag(0);
  body->SetVelocity({});
  body->SetUseGravity(true);
  Steps(1);
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 1e-4f);
  // A new step length applies from the next step, at once and exactly.
  world.SetFixedDeltaTime(0.01f);
  Steps(1);
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.03f, 1e-4f);

  Physics::gravity = {0, 0, 0};
  body->SetVelocity({});
  Steps(3);
  EXPECT_EQ(body->velocity(), Vec3::Zero());
}

TEST_F(BodyTest, MovedByCodeADynamicBodyContinuesFromThere) {
  PhysicsBody* body = Free();
  body->SetVelocity({1, 0, 0});
  Steps(1);
  body->object()->SetPosition({0, 20, 0});
  Steps(1);
  EXPECT_NEAR(body->object()->position().x, 0.02f, 1e-5f);
  EXPECT_NEAR(body->object()->position().y, 20, 1e-5f);
  EXPECT_NEAR(body->velocity().x, 1, 1e-5f);
}

TEST_F(BodyTest, SwitchedOffBodyLeavesItsCollidersStandingAndStartsAtRestWhenBack) {
  SceneObject* o = Ball("ball", {0, 10, 0});
  auto* body = o->GetComponent<PhysicsBody>();
  Steps(10);
  body->SetEnabled(false);
  const Vec3 there = o->position();
  Steps(10);
  EXPECT_EQ(o->position(), there);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::Up(), hit, 20));
  EXPECT_EQ(hit.collider->attachedBody(), nullptr);
  body->SetEnabled(true);
  EXPECT_EQ(body->velocity(), Vec3::Zero());
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, Vec3::Up(), hit, 20) ? hit.collider->attachedBody() : nullptr, body);
}

}  // namespace
}  // namespace hd::test
