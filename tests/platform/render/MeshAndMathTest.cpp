// The renderer's geometry: built-in meshes face outward and fit the bounds
// culling uses; view and projection agree with the camera's own screen
// mapping; frame-time percentiles.
#include <gtest/gtest.h>

#include "core/Camera.h"
#include "core/MeshRenderer.h"
#include "core/World.h"
#include "platform/render/FrameStats.h"
#include "platform/render/Mat4.h"
#include "platform/render/MeshData.h"

namespace hd::test {
namespace {

// Checks the winding of each triangle against its first vertex's normal, then each vertex against
// the box the renderer reports and the radius the mesh itself carries.
TEST(MeshData, EveryShapeFacesOutwardAndFitsItsRendererBounds) {
  // The low-detail shapes are paired with the same kind as the full ones, so both versions have to
  // fit one set of bounds.
  const struct {
    MeshShape shape;
    MeshKind kind;
  } cases[] = {{MeshShape::Box, MeshKind::Box},           {MeshShape::Sphere, MeshKind::Sphere},
               {MeshShape::Cylinder, MeshKind::Cylinder}, {MeshShape::Capsule, MeshKind::Capsule},
               {MeshShape::Cone, MeshKind::Cone},         {MeshShape::Plane, MeshKind::Plane},
               {MeshShape::SphereLow, MeshKind::Sphere},  {MeshShape::CylinderLow, MeshKind::Cylinder},
               {MeshShape::CapsuleLow, MeshKind::Capsule}, {MeshShape::ConeLow, MeshKind::Cone}};
  World world;
  for (const auto& c : cases) {
    SCOPED_TRACE(MeshShapeName(c.shape));
    const MeshData m = BuildMesh(c.shape);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    size_t faces = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const MeshVertex& a = m.vertices[m.indices[i]];
      const MeshVertex& b = m.vertices[m.indices[i + 1]];
      const MeshVertex& d = m.vertices[m.indices[i + 2]];
      const Vec3 face = Vec3::Cross(b.position - a.position, d.position - a.position);
      // The cross product's length is twice the triangle's area; near zero its direction means
      // nothing, so such triangles are left out of the winding check.
      if (face.Length() < 1e-6f) continue;  // the poles' slivers
      ++faces;
      // Front faces wind so that the cross product points out, along the normals.
      EXPECT_GT(Vec3::Dot(face, a.normal), 0) << "triangle " << i / 3;
    }
    // Without this, a mesh made up only of slivers would pass with no winding checked.
    EXPECT_GT(faces, 0u);
    // Culling trusts the renderer's bounds: no vertex may stick out of them.
    MeshRenderer* r = world.CreateObject("m")->AddComponent<MeshRenderer>();
    // The kind is set before localBounds() is called, so the bounds are asked for with this
    // shape's kind in place.
    r->mesh = c.kind;
    const Bounds b = r->localBounds();
    for (const MeshVertex& v : m.vertices) {
      // The distance from the centre may reach the half size plus 1e-5 for rounding: with a half
      // size of 0.5, 0.50001 is about the limit.
      EXPECT_LE(Mathf::Abs(v.position.x - b.center.x), b.extents.x + 1e-5f);
      EXPECT_LE(Mathf::Abs(v.position.y - b.center.y), b.extents.y + 1e-5f);
      EXPECT_LE(Mathf::Abs(v.position.z - b.center.z), b.extents.z + 1e-5f);
      // The radius is measured from the mesh's origin, not from the centre of the bounds.
      EXPECT_LE(v.position.Length(), m.boundingRadius + 1e-5f);
    }
  }
}

// Compares two routes to the same pixel, the matrices and the camera's own methods, first from
// point to screen and then from screen back to a ray.
TEST(Mat4, ViewProjectionLandsWhereTheCameraSaysPointsAre) {
  World world;
  SceneObject* o = world.CreateObject("Camera");
  o->SetPosition({3, 7, -9});
  // Turned about all three axes, so that a wrong rotation order or sign shifts the points.
  o->SetEulerAngles({32, -20, 4});
  Camera* camera = o->AddComponent<Camera>();
  camera->fieldOfView = 50;
  const Vec2 screen{1280, 720};
  // The right-hand matrix applies first: world to view, then view to clip space. The 50 must equal
  // the camera's fieldOfView set above.
  const Mat4 vp = Mat4::Perspective(50, screen.x / screen.y, camera->nearClipPlane, camera->farClipPlane) *
                  Mat4::View(o->position(), o->rotation());
  const Vec3 points[] = {{0, 0, 0}, {2, 1, 3}, {-4, 0.5f, 1}, {3, 6, -4}, {10, -2, 20}};
  for (const Vec3& p : points) {
    SCOPED_TRACE(p.x);
    const Vec3 expected = camera->WorldToScreenPoint(p, screen);
    ASSERT_GT(expected.z, 0) << "the points are picked in front of the camera";
    const Vec3 ndc = vp.Project(p);
    // Maps -1..1 onto the screen: 0 becomes 640 of 1280 pixels. Y is not flipped, so both routes
    // count upward from the bottom.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * screen.x, expected.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * screen.y, expected.y, 0.05f);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
  }
  // The ray through a pixel runs along points the matrix puts on that pixel.
  const Ray ray = camera->ScreenPointToRay({200, 500}, screen);
  // The distance 12 is arbitrary, as points along the ray share a pixel. Pixel (200, 500) is about
  // (-0.69, 0.39) in normalized coordinates.
  const Vec3 hit = vp.Project(ray.GetPoint(12));
  EXPECT_NEAR((hit.x + 1) * 0.5f * screen.x, 200, 0.05f);
  EXPECT_NEAR((hit.y + 1) * 0.5f * screen.y, 500, 0.05f);
}

// The parent's uneven scale combined with the child's rotation produces a shear, which no single
// position, rotation and scale can express, so the full matrix product and its inverse are put to
// the test.
TEST(Mat4, TrsAndInverseMatchTheObjectTransform) {
  World world;
  SceneObject* parent = world.CreateObject("Parent");
  parent->SetPosition({1, 2, 3});
  parent->SetEulerAngles({10, 70, -5});
  parent->SetLocalScale({2, 0.5f, 1.5f});
  SceneObject* child = world.CreateObject("Child", parent);
  child->SetLocalPosition({0.5f, -1, 2});
  child->SetLocalEulerAngles({-30, 15, 60});
  // Parent times child: a point passes through the child's transform first, then the parent's.
  const Mat4 world_ = Mat4::TRS(parent->localPosition(), parent->localRotation(), parent->localScale()) *
                      Mat4::TRS(child->localPosition(), child->localRotation(), child->localScale());
  const Vec3 p{0.3f, -0.7f, 1.1f};
  const Vec3 a = world_.TransformPoint(p), b = child->TransformPoint(p);
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
  const Vec3 back = world_.Inverse().TransformPoint(a);
  EXPECT_NEAR(back.x, p.x, 1e-4f);
  EXPECT_NEAR(back.y, p.y, 1e-4f);
  EXPECT_NEAR(back.z, p.z, 1e-4f);
}

TEST(Frustum, KeepsSpheresThatTouchTheViewAndDropsTheRest) {
  // With no rotation the view looks along +z, so depth is simply z and the near and far planes lie
  // at 0.3 and 100.
  const Mat4 vp = Mat4::Perspective(60, 16.0f / 9, 0.3f, 100) * Mat4::View({}, Quat::Identity());
  const Frustum f = Frustum::FromViewProjection(vp);
  // Along z the nearest or farthest reach decides: -0.5 + 1 = 0.5 passes the near plane at 0.3,
  // while -5 + 1 = -4 does not; 105 - 10 = 95 is inside the far plane, 150 - 10 = 140 is not.
  const struct {
    Vec3 centre;
    float radius;
    bool kept;
  } cases[] = {{{0, 0, 10}, 1, true},      // ahead
               {{0, 0, -5}, 1, false},     // behind
               {{0, 0, -0.5f}, 1, true},   // behind, but reaching past the near plane
               {{40, 0, 10}, 1, false},    // far to the right
               {{0, 0, 150}, 10, false},   // beyond the far plane
               {{0, 0, 105}, 10, true}};   // reaching back inside it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.centre.x + c.centre.z);
    EXPECT_EQ(f.IntersectsSphere(c.centre, c.radius), c.kept);
  }
}

// Nearest rank returns a recorded time and never a blend of two. The times are added out of order,
// so the result cannot depend on arrival order.
TEST(FrameTimes, PercentilesByNearestRank) {
  FrameTimes t;
  // With no times recorded the median is 0.
  EXPECT_EQ(t.Median(), 0);
  for (double ms : {9.0, 1.0, 5.0, 3.0, 7.0, 2.0, 10.0, 4.0, 6.0, 8.0}) t.Add(ms);
  // Rank 5 of the ten sorted times, not the 5.5 that averaging the middle two would give.
  EXPECT_EQ(t.Median(), 5);
  // 95% of ten is 9.5, rounded up to rank 10; 90% is exactly rank 9; 0% would be rank 0 and is
  // raised to the first, the smallest time.
  EXPECT_EQ(t.Percentile(95), 10);
  EXPECT_EQ(t.Percentile(90), 9);
  EXPECT_EQ(t.Percentile(0), 1);
}

}  // namespace
}  // namespace hd::test
