// Ray casts, sphere casts and overlap spheres: layers, trigger choice, the
// order of results, and colliders that change or switch off between steps.
#include <cmath>

#include "PhysicsFixture.h"

namespace hd::test {
namespace {

constexpr uint32_t Layer(int n) { return 1u << n; }

class QueryTest : public PhysicsTest {
 protected:
  // Along +z from the origin: a trigger on layer 1, a box on layer 0, a box on layer 2.
  void Corridor() {
    volume = Box("volume", {0, 0, 3}, Vec3::One(), true, 1);
    near = Box("near", {0, 0, 5}, Vec3::One(), false, 0);
    far = Box("far", {0, 0, 8}, Vec3::One(), false, 2);
  }
  SceneObject* volume = nullptr;
  SceneObject* near = nullptr;
  SceneObject* far = nullptr;
};

TEST_F(QueryTest, RaycastTakesTheClosestColliderTheMaskAndTriggerChoiceAllow) {
  Corridor();
  struct Case {
    const char* what;
    Vec3 origin;
    float reach;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    bool globalTriggers;
    const char* expected;  // null: no hit
    float distance;
  };
  const auto Use = QueryTriggerInteraction::UseGlobal, Ignore = QueryTriggerInteraction::Ignore,
             Collide = QueryTriggerInteraction::Collide;
  const Case cases[] = {
      {"triggers by default", {}, 100, kAllLayers, Use, true, "volume", 2.5f},
      {"triggers ignored", {}, 100, kAllLayers, Ignore, true, "near", 4.5f},
      {"global choice off", {}, 100, kAllLayers, Use, false, "near", 4.5f},
      {"asked for despite global", {}, 100, kAllLayers, Collide, false, "volume", 2.5f},
      {"mask skips layers 0 and 1", {}, 100, Layer(2), Collide, true, "far", 7.5f},
      {"only the trigger's layer, triggers ignored", {}, 100, Layer(1), Ignore, true, nullptr, 0},
      {"too short", {}, 4, kAllLayers, Ignore, true, nullptr, 0},
      {"starts inside near: sees the next one", {0, 0, 5}, 100, kAllLayers, Ignore, true, "far", 2.5f},
      {"unlimited reach", {}, Mathf::Infinity, Layer(2), Ignore, true, "far", 7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Physics::queriesHitTriggers = c.globalTriggers;
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, {0, 0, 1}, hit, c.reach, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) {
      EXPECT_EQ(hit.collider, nullptr);
      continue;
    }
    EXPECT_EQ(hit.collider->object()->name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  }
}

TEST_F(QueryTest, SphereCastReportsTravelUntilContact) {
  Box("floor", {0, -0.5f, 0}, {10, 1, 10}, false, 0);  // top at y = 0
  Box("volume", {0, 1, 0}, Vec3::One(), true, 1);      // top at y = 1.5
  struct Case {
    const char* what;
    float startY;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    const char* expected;
    float distance;
  };
  const Case cases[] = {
      {"trigger first", 2, kAllLayers, QueryTriggerInteraction::Collide, "volume", 0.2f},
      {"trigger ignored", 2, kAllLayers, QueryTriggerInteraction::Ignore, "floor", 1.7f},
      {"floor masked out", 2, Layer(1), QueryTriggerInteraction::Ignore, nullptr, 0},
      {"starting inside the volume skips it", 1.2f, kAllLayers, QueryTriggerInteraction::Collide, "floor", 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool found = Physics::SphereCast({0.2f, c.startY, 0.1f}, 0.3f, Vec3::Down(), hit, 5, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->object()->name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    EXPECT_NEAR(hit.point.x, 0.2f, 2e-3f);
    EXPECT_NEAR(hit.point.y, c.startY - c.distance - 0.3f, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  }
}

TEST_F(QueryTest, OverlapSphereListsNearestFirstTiesInSwitchOnOrder) {
  // Static spheres at distances 3, 2 (twice, "b" switched on before "c"), 1.
  Ball("a", {3, 0, 0}, 0.5f, false);
  Ball("b", {0, 0, 2}, 0.5f, false);
  Ball("c", {-2, 0, 0}, 0.5f, false);
  Ball("d", {0, 1, 0}, 0.5f, false);
  Ball("beyond", {0, 0, -4}, 0.5f, false);  // 3.5 from the surface: out of a radius of 3
  SceneObject* zone = Box("zone", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true, 1);

  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->object()->name);
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(Physics::OverlapSphere({}, 3)), (Names{"zone", "d", "b", "c", "a"}));
  EXPECT_EQ(names(Physics::OverlapSphere({}, 3, kAllLayers, QueryTriggerInteraction::Ignore)),
            (Names{"d", "b", "c", "a"}));
  EXPECT_EQ(names(Physics::OverlapSphere({}, 3, Layer(1))), (Names{"zone"}));

  // Switching off takes effect at once, before any step; back on, it counts
  // as switched on last.
  world.Find("b")->GetComponent<Collider>()->SetEnabled(false);
  zone->SetActive(false);
  std::vector<Collider*> kept;
  EXPECT_EQ(Physics::OverlapSphere({}, 3, kept), 3u);
  EXPECT_EQ(names(kept), (Names{"d", "c", "a"}));
  world.Find("b")->GetComponent<Collider>()->SetEnabled(true);
  EXPECT_EQ(names(Physics::OverlapSphere({}, 3)), (Names{"d", "c", "b", "a"}));
}

TEST_F(QueryTest, BodyCollidersOnChildObjectsCountWithTheirOwnLayerAndScale) {
  SceneObject* body = world.CreateObject("machine");
  body->SetPosition({0, 0, 5});
  body->AddComponent<PhysicsBody>()->SetUseGravity(false);
  SceneObject* part = world.CreateObject("scoop", body);
  part->SetLocalPosition({0, 0, -1});
  part->SetLocalScale({2, 2, 2});
  part->SetLayer(3);
  part->AddComponent<BoxCollider>();  // 2 wide once scaled: front face at z = 3

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({}, {0, 0, 1}, hit, 10, Layer(3)));
  EXPECT_EQ(hit.collider->object(), part);
  EXPECT_EQ(hit.collider->attachedBody(), body->GetComponent<PhysicsBody>());
  EXPECT_NEAR(hit.distance, 3, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({}, {0, 0, 1}, hit, 10, Layer(0)));

  // The body carries it: after moving, the part is met where the body is.
  body->GetComponent<PhysicsBody>()->SetVelocity({0, 0, 5});
  Steps(10);  // 1 unit further
  ASSERT_TRUE(Physics::Raycast({}, {0, 0, 1}, hit, 10, Layer(3)));
  EXPECT_NEAR(hit.distance, 4, 1e-2f);
}

TEST_F(QueryTest, StandingColliderMovedByItsObjectOrAParentIsMetWhereItIsAfterTheNextStep) {
  SceneObject* rig = world.CreateObject("rig");
  SceneObject* arm = world.CreateObject("arm", rig);
  SceneObject* block = Box("block", {0, 0, 5});
  block->SetParent(arm);
  SceneObject* other = world.CreateObject("other");
  other->SetPosition({0, 0, 3});
  auto probe = [] {
    RaycastHit hit;
    return Physics::Raycast({}, {0, 0, 1}, hit, 20) ? hit.distance : -1.0f;
  };
  Steps(2);
  ASSERT_NEAR(probe(), 4.5f, 1e-3f);

  block->SetPosition({0, 0, 7});  // its own move
  Steps(1);
  EXPECT_NEAR(probe(), 6.5f, 1e-3f);

  rig->SetPosition({0, 0, 2});  // a grandparent's move
  Steps(1);
  EXPECT_NEAR(probe(), 8.5f, 1e-3f);

  arm->SetParent(other, false);  // a new parent, then that parent's move
  Steps(1);
  EXPECT_NEAR(probe(), 9.5f, 1e-3f);
  other->SetPosition({0, 0, -1});
  Steps(1);
  EXPECT_NEAR(probe(), 5.5f, 1e-3f);

  rig->SetPosition({0, 0, 9});  // the old parent no longer carries it
  Steps(1);
  EXPECT_NEAR(probe(), 5.5f, 1e-3f);
}

TEST_F(QueryTest, ResizedCapsuleChangesWhatAProbeHits) {
  SceneObject* post = world.CreateObject("post");
  post->SetPosition({0, 0, 5});
  auto* capsule = post->AddComponent<CapsuleCollider>();  // radius 0.5, height 2 along y
  auto probe = [](const Vec3& from) {
    RaycastHit hit;
    return Physics::Raycast(from, {0, 0, 1}, hit, 10) ? hit.distance : -1.0f;
  };
  EXPECT_EQ(probe({0.8f, 0, 0}), -1.0f);
  capsule->SetRadius(1);  // at once, no step needed
  EXPECT_NEAR(probe({0.8f, 0, 0}), 5 - 0.6f, 1e-3f);

  EXPECT_EQ(probe({0, 1.5f, 0}), -1.0f);  // above the upper cap (height 2 reaches y = 1)
  capsule->SetHeight(4);  // caps' centres at y = -1 and 1
  EXPECT_NEAR(probe({0, 1.5f, 0}), 5 - std::sqrt(0.75f), 1e-3f);

  capsule->SetCenter({0, 0, 1});
  EXPECT_NEAR(probe({0, 0, 0}), 5, 1e-3f);

  // A standing collider's field written directly, before its first step, is
  // taken up at that step (later ones only through the setters).
  capsule->radius = 0.5f;
  EXPECT_NEAR(probe({0.8f, 0, 0}), 6 - 0.6f, 1e-3f);
  Steps(1);
  EXPECT_EQ(probe({0.8f, 0, 0}), -1.0f);

  capsule->SetDirection(0);  // lying along x: now 4 long across the probe
  EXPECT_NEAR(probe({1.5f, 0, 0}), 5.5f, 1e-3f);
}

TEST_F(QueryTest, DegenerateQueriesFindNothing) {
  Box("wall", {0, 0, 5});
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({}, Vec3::Zero(), hit));
  EXPECT_FALSE(Physics::Raycast({}, {0, 0, 1}, hit, 0));
  EXPECT_FALSE(Physics::Raycast({}, {0, 0, 1}, hit, std::nanf("")));
  EXPECT_FALSE(Physics::SphereCast({}, 0.5f, Vec3::Zero(), hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, -1).empty());
  EXPECT_TRUE(Physics::Raycast({}, {0, 0, 3}, hit));  // direction need not be unit
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST(PhysicsWithoutService, BodiesKeepTheirValuesAndQueriesFindNothing) {
  World bare;
  SceneObject* o = bare.CreateObject("o");
  auto* body = o->AddComponent<PhysicsBody>();
  o->AddComponent<BoxCollider>();
  body->SetVelocity({1, 2, 3});
  body->AddForce({0, 100, 0}, ForceMode::Impulse);
  bare.Tick(0.1f);
  EXPECT_EQ(body->velocity(), (Vec3{1, 2, 3}));
  EXPECT_EQ(o->position(), Vec3::Zero());
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
  EXPECT_TRUE(Physics::OverlapSphere({}, 10).empty());

  // Installed later, the service takes the body as it is.
  InstallPhysics(bare);
  EXPECT_EQ(body->velocity(), (Vec3{1, 2, 3}));
  EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
}

}  // namespace
}  // namespace hd::test
