// The same scene run twice ends in exactly the same place.
#include "PhysicsFixture.h"

namespace hd::test {
namespace {

// A pile of parts thrown onto a floor of tiles, with spin, landing in a trigger.
std::vector<Vec3> RunPile() {
  World world;
  world.SetFixedDeltaTime(0.02f);
  InstallPhysics(world);
  for (int x = -3; x <= 3; ++x)
    for (int z = -3; z <= 3; ++z) {
      SceneObject* tile = world.CreateObject("tile");
      tile->SetPosition({static_cast<float>(x), -0.5f, static_cast<float>(z)});
      tile->AddComponent<BoxCollider>();
    }
  SceneObject* zone = world.CreateObject("zone");
  zone->AddComponent<BoxCollider>()->SetSize({3, 1, 3});
  zone->GetComponent<BoxCollider>()->SetTrigger(true);

  std::vector<PhysicsBody*> parts;
  for (int i = 0; i < 24; ++i) {
    SceneObject* p = world.CreateObject("part");
    p->SetPosition({(i % 5) * 0.4f - 1, 1 + i * 0.3f, (i % 3) * 0.4f - 0.4f});
    p->SetEulerAngles({i * 17.0f, i * 31.0f, 0});
    if (i % 2) {
      p->AddComponent<BoxCollider>()->SetSize({0.3f, 0.2f, 0.4f});
    } else {
      p->AddComponent<CapsuleCollider>()->SetRadius(0.1f);
      p->GetComponent<CapsuleCollider>()->SetHeight(0.5f);
    }
    auto* b = p->AddComponent<PhysicsBody>();
    b->SetMass(0.5f + i * 0.1f);
    b->AddForce({(i % 3) - 1.0f, 3, 0.5f}, ForceMode::Impulse);
    b->AddTorque(Vec3::One() * (i * 0.2f), ForceMode::Impulse);
    parts.push_back(b);
  }
  for (int i = 0; i < 300; ++i) world.Tick(0.02f);
  std::vector<Vec3> out;
  for (PhysicsBody* b : parts) {
    out.push_back(b->object()->position());
    const Quat q = b->object()->rotation();
    out.push_back({q.x, q.y, q.z});
  }
  return out;
}

TEST(PhysicsDeterminism, TwoRunsOfTheSameSceneEndIdentical) {
  Physics::gravity = {0, -9.81f, 0};
  const std::vector<Vec3> first = RunPile();
  const std::vector<Vec3> second = RunPile();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
  // And something did happen: the parts came down onto the floor.
  EXPECT_LT(first[0].y, 1);
}

}  // namespace
}  // namespace hd::test
