// content/samples/physics_fall.json: a ball falls through a trigger volume
// onto a floor. The sample must load and do just that.
#include "PhysicsFixture.h"
#include "core/Log.h"
#include "platform/physics/PhysicsEventLog.h"
#include "platform/scene/SceneFiles.h"

namespace hd::test {
namespace {

// Loads the scene file from disk, makes its roots the active scene of the fixture's world, and
// runs it for 150 fixed steps, which is three seconds at 0.02. The verdict comes from counters on
// the PhysicsEventLog components of Ball and Gate. Nothing here adds those components, so the
// scene file has to carry them. The objects are looked up by name, so renaming them there fails
// the test.
TEST_F(PhysicsTest, SampleSceneBallFallsThroughTheGateOntoTheFloor) {
  Log::SetEcho(false);
  SceneLoadResult loaded = LoadSceneFile(HD_CONTENT_DIR, HD_CONTENT_DIR "/samples/physics_fall.json");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  world.ReplaceActiveScene("physics_fall", -1, std::move(loaded.roots));
  SceneObject* ball = world.Find("Ball");
  SceneObject* gate = world.Find("Gate");
  ASSERT_TRUE(ball && gate);
  EXPECT_EQ(ball->GetComponent<PhysicsBody>()->mass, 2);
  EXPECT_TRUE(gate->GetComponent<BoxCollider>()->isTrigger);

  Steps(150);
  auto* gateLog = gate->GetComponent<PhysicsEventLog>();
  auto* ballLog = ball->GetComponent<PhysicsEventLog>();
  EXPECT_EQ(gateLog->triggerEnters, 1);
  EXPECT_EQ(gateLog->triggerExits, 1);
  EXPECT_GT(gateLog->triggerStays, 0);
  EXPECT_EQ(ballLog->triggerEnters, 1);
  EXPECT_EQ(ballLog->collisionEnters, 1);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
  EXPECT_TRUE(Log::Contains("Gate: trigger enter Ball"));
  EXPECT_TRUE(Log::Contains("Ball: collision enter Floor"));
}

}  // namespace
}  // namespace hd::test
