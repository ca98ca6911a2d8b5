// The plain joystick mover: world-axis velocity from the stick, the turn
// toward the travel direction, its dead band and the stop at level end.
#include "MachineFixture.h"

#include "machine/PlayerController.h"
#include "shell/LevelManager.h"

namespace hd::test {
namespace {

// A stick held at a set value, for values finer than a finger's pixels.
class HeldStick : public Joystick {
 public:
  void Hold(Vec2 v) { output = v; }
  void Update() override {}
};

class MoverTest : public MachineTest {
 protected:
  MoverTest() {
    // A level cycle that is never started: its level-end event is raised by hand.
    SceneObject* levels = Holder("Levels");
    levels->AddComponent<LevelManager>()->SetEnabled(false);
    levels->SetActive(true);

    SceneObject* ui = Holder("Input");
    stick = world.CreateObject("Stick", ui)->AddComponent<HeldStick>();
    inputManager = ui->AddComponent<InputManager>();
    inputManager->joystick = stick;
    inputManager->joystickDeadZone = 0;
    ui->SetActive(true);

    // Held clear of the ground, so no friction takes from the set speed.
    Ground();
    SceneObject* root = Holder("Cart");
    root->SetPosition({0, 1, 0});
    body = root->AddComponent<PhysicsBody>();
    body->useGravity = false;
    body->freezeRotationX = body->freezeRotationY = body->freezeRotationZ = true;
    root->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
    model = world.CreateObject("Model", root);
    mover = root->AddComponent<PlayerController>();
    mover->controlledTransform = model;
    mover->controlledRigidBody = body;
    root->SetActive(true);
    Frames(2);
  }
  Vec3 Facing() const { return model->forward(); }

  HeldStick* stick = nullptr;
  SceneObject* model = nullptr;
  PlayerController* mover = nullptr;
};

TEST_F(MoverTest, FullDeflectionMovesThreeUnitsASecondAlongTheWorldAxes) {
  EXPECT_TRUE(mover->canMove);
  EXPECT_FLOAT_EQ(mover->movementSpeed, 150);
  EXPECT_FLOAT_EQ(mover->rotationSpeed, 15);
  const struct {
    Vec2 stick;
    Vec3 velocity;
  } cases[] = {{{1, 0}, {3, 0, 0}}, {{0, 1}, {0, 0, 3}}, {{-1, 0}, {-3, 0, 0}}, {{0.5f, -0.5f}, {1.5f, 0, -1.5f}}};
  for (const auto& c : cases) {
    stick->Hold(c.stick);
    Frame();
    const Vec3 start = body->object()->position();
    Frames(50);  // one second of steps of 0.02 s
    const Vec3 moved = body->object()->position() - start;
    EXPECT_TRUE(Near(moved, c.velocity, 0.01f)) << moved.x << " " << moved.y << " " << moved.z;
    EXPECT_TRUE(mover->IsMoving());
    // Turned all the way toward the travel direction by now.
    EXPECT_TRUE(Near(Facing(), Vec3{c.velocity.x, 0, c.velocity.z}.Normalized(), 1e-3f));
  }
}

TEST_F(MoverTest, TheTurnTakesAFractionOfTheRestEachStep) {
  stick->Hold({1, 0});
  Frame();  // the frame reads the stick after this frame's step
  Frame();  // one step: 15 x 0.02 of the way from +z to +x
  const float angle = Quat::Angle(Quat::Identity(), model->rotation());
  EXPECT_NEAR(angle, 90 * 0.3f, 0.5f);
}

TEST_F(MoverTest, WithinTheDeadBandItDriftsButNeitherTurnsNorCountsAsMoving) {
  stick->Hold({0.005f, 0.005f});
  Frames(3);
  EXPECT_FALSE(mover->IsMoving());
  EXPECT_TRUE(Near(Facing(), {0, 0, 1}));
  EXPECT_TRUE(Near(body->velocity(), {0.015f, 0, 0.015f}, 1e-3f));
  stick->Hold({0.02f, 0});
  Frames(2);
  EXPECT_TRUE(mover->IsMoving());
}

TEST_F(MoverTest, TheVerticalVelocityIsZeroedEveryStep) {
  stick->Hold({1, 0});
  Frame();
  body->SetVelocity({0, -5, 0});
  Frame();
  EXPECT_NEAR(body->velocity().y, 0, 1e-5f);
  EXPECT_NEAR(body->velocity().x, 3, 1e-5f);
}

TEST_F(MoverTest, TheLevelEndStopsTheBodyAtOnceAndTheStickNoLongerMovesIt) {
  stick->Hold({0, 1});
  Frames(5);
  ASSERT_GT(body->velocity().z, 2.9f);
  LevelManager::Instance->OnLevelEnd.Raise(true);
  EXPECT_FALSE(mover->canMove);
  EXPECT_TRUE(Near(body->velocity(), {0, 0, 0}));
  const Vec3 stopped = body->object()->position();
  Frames(20);
  EXPECT_TRUE(Near(body->object()->position(), stopped, 0.01f));
  // Input back on (the next load's end) does not free it: only SetCanMove does.
  inputManager->OnLoadEnd();
  stick->Hold({0, 1});
  Frames(5);
  EXPECT_TRUE(Near(body->object()->position(), stopped, 0.01f));
  mover->SetCanMove(true);
  Frames(5);
  EXPECT_GT(body->object()->position().z, stopped.z + 0.1f);
}

TEST_F(MoverTest, SwitchedOffItNoLongerHearsTheLevelEnd) {
  mover->SetEnabled(false);
  mover->SetEnabled(true);
  mover->SetEnabled(false);
  LevelManager::Instance->OnLevelEnd.Raise(true);
  EXPECT_TRUE(mover->canMove);
}

}  // namespace
}  // namespace hd::test
