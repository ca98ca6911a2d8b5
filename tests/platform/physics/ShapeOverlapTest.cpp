// Exact shapes: volumes judge overlap on the true shapes (not their bounds),
// and a sphere cast meets a box's edges where a rounded box would.
#include "PhysicsFixture.h"

namespace hd::test {
namespace {

// Drives the physics service with tables of cases, each placing plain shapes and stating the
// expected result. For overlaps, a ShapeSetup describes one collider, Make turns it into a
// component, and one step shows in the recorder's log whether the pair met. For sphere casts, one
// fixed cube is queried directly and no step is run.
struct ShapeSetup {
  ColliderShape kind;
  Vec3 position;
  Vec3 euler;           // degrees
  Vec3 size;            // box
  float radius = 0;     // sphere, capsule
  float height = 0;     // capsule
  int direction = 1;    // capsule
};

// Returns the base type so that the caller can switch the trigger flag without knowing the shape.
// Only the fields that belong to the kind are read. A new kind needs its own case here, or the
// result is null.
Collider* Make(SceneObject* o, const ShapeSetup& s) {
  o->SetPosition(s.position);
  o->SetEulerAngles(s.euler);
  switch (s.kind) {
    case ColliderShape::Box: {
      auto* c = o->AddComponent<BoxCollider>();
      c->SetSize(s.size);
      return c;
    }
    case ColliderShape::Sphere: {
      auto* c = o->AddComponent<SphereCollider>();
      c->SetRadius(s.radius);
      return c;
    }
    case ColliderShape::Capsule: {
      auto* c = o->AddComponent<CapsuleCollider>();
      c->SetRadius(s.radius);
      c->SetHeight(s.height);
      c->SetDirection(s.direction);
      return c;
    }
  }
  return nullptr;
}

ShapeSetup BoxAt(Vec3 p, Vec3 euler = {}) { return {ColliderShape::Box, p, euler, Vec3::One()}; }
ShapeSetup SphereAt(Vec3 p, float r) { return {ColliderShape::Sphere, p, {}, {}, r}; }
// The height h includes both caps: lying along x with h = 2, the tip is at x = 1, inside a unit
// box centred at 1.4 (near face 0.9) but short of one at 1.7 (near face 1.2).
ShapeSetup CapsuleAt(Vec3 p, float r, float h, int dir) { return {ColliderShape::Capsule, p, {}, {}, r, h, dir}; }

TEST_F(PhysicsTest, VolumesJudgeOverlapOnTheTrueShapes) {
  struct Case {
    const char* what;
    ShapeSetup volume, other;
    bool touching;
  };
  // Most cases come in pairs just either side of touching. With the box at (0.9, 0.9) its corner
  // is at (0.4, 0.4), 0.57 from the sphere's centre and out of its 0.5 radius; at (0.8, 0.8) the
  // corner is 0.42 away. A unit box turned by 45 degrees reaches 0.71 along x, so from 1.1 it gets
  // to 0.39, inside the other's face at 0.5, and from 1.25 only to 0.54.
  const Case cases[] = {
      {"sphere near a face", SphereAt({}, 0.5f), BoxAt({0.99f, 0, 0}), true},
      {"sphere off a face", SphereAt({}, 0.5f), BoxAt({1.01f, 0, 0}), false},
      {"sphere by a corner, bounds overlapping", SphereAt({}, 0.5f), BoxAt({0.9f, 0.9f, 0}), false},
      {"sphere over a corner", SphereAt({}, 0.5f), BoxAt({0.8f, 0.8f, 0}), true},
      {"upright capsule against a face", CapsuleAt({}, 0.25f, 2, 1), BoxAt({0.7f, 0, 0}), true},
      {"upright capsule clear of a face", CapsuleAt({}, 0.25f, 2, 1), BoxAt({0.8f, 0, 0}), false},
      {"lying capsule's tip in", CapsuleAt({}, 0.25f, 2, 0), BoxAt({1.4f, 0, 0}), true},
      {"lying capsule's tip out", CapsuleAt({}, 0.25f, 2, 0), BoxAt({1.7f, 0, 0}), false},
      {"capsule above a box's edge", CapsuleAt({0, 1.6f, 0}, 0.25f, 2, 2), BoxAt({0.6f, 0, 0}, {0, 0, 45}), false},
      {"parallel capsules close", CapsuleAt({}, 0.25f, 2, 1), CapsuleAt({0.45f, 0, 0}, 0.25f, 2, 1), true},
      {"parallel capsules apart", CapsuleAt({}, 0.25f, 2, 1), CapsuleAt({0.55f, 0, 0}, 0.25f, 2, 1), false},
      {"crossed capsules close", CapsuleAt({}, 0.25f, 2, 1), CapsuleAt({0.4f, 0, 0}, 0.25f, 2, 2), true},
      {"crossed capsules apart", CapsuleAt({}, 0.25f, 2, 1), CapsuleAt({0.6f, 0, 0}, 0.25f, 2, 2), false},
      {"turned box's corner in", BoxAt({}), BoxAt({1.1f, 0, 0}, {0, 45, 0}), true},
      {"turned box's corner out", BoxAt({}), BoxAt({1.25f, 0, 0}, {0, 45, 0}), false},
      {"turned box's edge clear, bounds overlapping", BoxAt({}), BoxAt({1.0f, 0, 1.0f}, {0, 45, 0}), false},
      {"box volume around a small sphere", BoxAt({}), SphereAt({0.1f, 0, 0}, 0.1f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* volume = world.CreateObject("volume");
    Make(volume, c.volume)->SetTrigger(true);
    SceneObject* other = world.CreateObject("other");
    Make(other, c.other);
    Record(volume);
    // Every case reuses the same two names, so entries left from an earlier case would be counted
    // again.
    log.clear();
    Steps(1);
    EXPECT_EQ(Count("volume.enter:other"), c.touching ? 1 : 0);
    // Both go at once, since the next case builds its pair around the same spot and would meet
    // leftovers.
    world.DestroyImmediate(volume);
    world.DestroyImmediate(other);
  }
}

TEST_F(PhysicsTest, SphereCastMeetsBoxEdgesAndCornersRounded) {
  Box("block", {}, {2, 2, 2});
  struct Case {
    const char* what;
    Vec3 origin, direction;
    float distance;
    Vec3 point, normal;
  };
  const float r = 0.5f;
  const float s = 0.70710678f;
  const Case cases[] = {
      {"square on a face", {0, 0, -5}, {0, 0, 1}, 3.5f, {0, 0, -1}, {0, 0, -1}},
      // Passing the top edge at height 1 + r * 0.6: the sphere touches the
      // edge itself, r * 0.8 before the face's plane.
      {"grazing an edge", {0, 1.3f, -5}, {0, 0, 1}, 4 - 0.4f, {0, 1, -1}, {0, 0.6f, -0.8f}},
      {"onto a corner along the diagonal", {5, 5, 5}, {-1, -1, -1}, 5 * 1.7320508f - 1.7320508f - r, {1, 1, 1},
       {0.57735f, 0.57735f, 0.57735f}},
      {"past a corner", {2 + 0.5f * s + 0.01f, 0, 0}, {0, 0, 1}, -1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool found = Physics::SphereCast(c.origin, r, c.direction, hit, 20);
    ASSERT_EQ(found, c.distance >= 0);
    if (!found) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(hit.point, c.point), 0, 1e-4f);
    // The normal points from the touched spot to the sphere's centre: for the grazing case, from
    // (0, 1, -1) to (0, 1.3, -1.4), which over the radius 0.5 gives (0, 0.6, -0.8).
    EXPECT_NEAR(Vec3::Distance(hit.normal, c.normal), 0, 1e-4f);
  }
}

}  // namespace
}  // namespace hd::test
