// The state the renderer draws from: shared and own materials, the live
// component lists, particle effect timing, outlines and camera rays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Camera.h"
#include "core/Light.h"
#include "core/Log.h"
#include "core/MaterialLibrary.h"
#include "core/MeshRenderer.h"
#include "core/OutlineHighlight.h"
#include "core/ParticleEffect.h"
#include "core/RenderRegistry.h"
#include "core/World.h"

namespace hd {
namespace {

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
  // Each axis is compared on its own and a difference equal to tol still passes. A NaN fails,
  // since its comparison is false.
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// Gives each test a fresh world whose library already holds Rock and Faded, so renderers can be
// pointed at them by name.
class RenderStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is shared by the whole process, not owned by the world. Clearing it here lets a test
    // count errors from zero, and TearDown turns the echo back on for other tests.
    Log::SetEcho(false);
    Log::Clear();
    MaterialLibrary& lib = MaterialLibrary::Of(world);
    lib.Add(Material("Rock", ColorRGBA::Gray()));
    lib.Add(Material("Faded", ColorRGBA{1, 1, 1, 0.3f}));
  }
  void TearDown() override { Log::SetEcho(true); }

  MeshRenderer* AddRenderer(const char* name, const char* material = "Rock") {
    auto* r = world.CreateObject(name)->AddComponent<MeshRenderer>();
    // The name is set after the component is added, so the tests rely on the material being looked
    // up from it later.
    r->materialName = material;
    return r;
  }

  World world;
};

TEST_F(RenderStateTest, OwnMaterialChangesReachNoOtherRenderer) {
  MeshRenderer* a = AddRenderer("a");
  MeshRenderer* b = AddRenderer("b");
  ASSERT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "one shared material per name";

  // The first call to material() gives a its own copy, and from then on sharedMaterial() returns
  // that copy too. That is why a reads red below while b and the library entry stay grey.
  a->material().color = ColorRGBA::Red();
  a->material().SetColor(Material::EmissionColor, ColorRGBA::Yellow());
  EXPECT_EQ(a->sharedMaterial()->color, ColorRGBA::Red()) << "a draws with its own copy";
  EXPECT_EQ(a->sharedMaterial()->GetColor("_EmissionColor"), ColorRGBA::Yellow());
  EXPECT_EQ(b->sharedMaterial()->color, ColorRGBA::Gray());
  EXPECT_FALSE(b->sharedMaterial()->HasColor("_EmissionColor"));
  EXPECT_EQ(MaterialLibrary::Of(world).Find("Rock")->color, ColorRGBA::Gray());

  // The address is kept to show that later calls return the same copy. A fresh copy each time
  // would lose the emission colour set above.
  Material* own = &a->material();
  own->color = ColorRGBA::Blue();
  EXPECT_EQ(&a->material(), own) << "copied once, then kept";
  EXPECT_EQ(a->material().GetColor("_EmissionColor"), ColorRGBA::Yellow());

  // A swap drops the own copy; the next own change copies the new material.
  a->SetSharedMaterialByName("Faded");
  EXPECT_FALSE(a->hasOwnMaterial());
  EXPECT_EQ(a->sharedMaterial(), MaterialLibrary::Of(world).Find("Faded"));
  a->material().color = ColorRGBA::Green();
  // Alpha 0.3 is what marks the library's Faded, so it shows that the green went to the own copy
  // only.
  EXPECT_FLOAT_EQ(MaterialLibrary::Of(world).Find("Faded")->color.a, 0.3f);
  EXPECT_FLOAT_EQ(a->material().color.g, 1);

  b->SetSharedMaterial(MaterialLibrary::Of(world).Find("Faded"));
  EXPECT_EQ(b->materialName, "Faded") << "the name follows the material, for copies";
  // Null does not leave the renderer without a material: it falls back to the one named Default.
  b->SetSharedMaterial(nullptr);
  EXPECT_EQ(b->sharedMaterial()->name, "Default");
}

TEST_F(RenderStateTest, MaterialColourPropertiesAndUnknownNames) {
  Material m("m", ColorRGBA::Gray());
  EXPECT_EQ(m.GetColor("_Color"), ColorRGBA::Gray()) << "the main colour under its property name";
  m.SetColor("_Color", ColorRGBA::Red());
  EXPECT_EQ(m.color, ColorRGBA::Red());
  EXPECT_EQ(m.GetColor("_EmissionColor"), ColorRGBA::Black()) << "unset emission is none";
  m.SetColor("_EmissionColor", ColorRGBA::Blue());
  m.SetColor("_EmissionColor", ColorRGBA::Green());
  // Setting a property again replaces its value, so two emission writes leave one entry. The
  // earlier write to _Color adds none, as it goes to the color member.
  EXPECT_EQ(m.colorProperties().size(), 1u);
  EXPECT_EQ(m.GetColor("_EmissionColor"), ColorRGBA::Green());

  MeshRenderer* a = AddRenderer("a", "Nope");
  MeshRenderer* b = AddRenderer("b", "Nope");
  EXPECT_EQ(a->sharedMaterial()->color, ColorRGBA::White());
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "the stand-in is shared too";
  // Two renderers ask for the same missing name, but only the first lookup reports it. The exact
  // count depends on the log having been cleared in SetUp.
  EXPECT_EQ(Log::Count(LogLevel::Error), 1u) << "one error per unknown name";
  EXPECT_TRUE(Log::Contains("Nope"));

  MaterialLibrary& lib = MaterialLibrary::Of(world);
  auto first = lib.Find("Rock");
  // Warnings are compared with this starting count, so earlier ones do not matter.
  const size_t warnings = Log::Count(LogLevel::Warning);
  first->color = ColorRGBA::Green();  // a renderer changing the shared material changes no definition
  // A repeated definition is compared with the one first added, not with the material's present
  // colour. Rock is green by now, yet adding the original grey again gives no warning, while red
  // does.
  EXPECT_EQ(lib.Add(Material("Rock", ColorRGBA::Gray())), first) << "the next scene's same material";
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings) << "the same look again is quiet";
  EXPECT_EQ(lib.Add(Material("Rock", ColorRGBA::Red())), first) << "a second definition keeps the first";
  EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
  EXPECT_EQ(first->color, ColorRGBA::Green());
  EXPECT_EQ(lib.Add(Material("Default", ColorRGBA::Blue()))->color, ColorRGBA::Blue()) << "content may set Default";
}

TEST_F(RenderStateTest, RegistryListsExactlyTheLiveComponents) {
  // Sorted by address, because removal may reorder the registry and only its membership is
  // checked.
  auto live = [&] {
    std::vector<MeshRenderer*> out;
    for (const auto& r : RenderRegistry::Of(world).meshRenderers()) out.push_back(r.Get());
    std::sort(out.begin(), out.end());
    return out;
  };
  auto sorted = [](std::vector<MeshRenderer*> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  std::vector<MeshRenderer*> all;
  for (const char* n : {"a", "b", "c", "d", "e"}) all.push_back(AddRenderer(n));
  EXPECT_EQ(live(), sorted(all));

  // Taking out the middle, then the one moved into its slot, then the rest in
  // every way a renderer stops being live.
  all[1]->SetEnabled(false);
  all[4]->SetEnabled(false);
  all[0]->object()->SetActive(false);
  world.Destroy(all[2]->object());
  // The tick lets the destruction finish before the list is read. The pointer all[2] must not be
  // used after this.
  world.Tick(0.02f);
  EXPECT_EQ(live(), sorted({all[3]}));
  all[1]->SetEnabled(true);
  all[0]->object()->SetActive(true);
  EXPECT_EQ(live(), sorted({all[0], all[1], all[3]}));

  Light* light = world.CreateObject("sun")->AddComponent<Light>();
  auto* outline = world.CreateObject("tile")->AddComponent<OutlineHighlight>();
  EXPECT_EQ(RenderRegistry::Of(world).lights().size(), 1u);
  EXPECT_FALSE(outline->enabled()) << "outlines start off";
  EXPECT_TRUE(RenderRegistry::Of(world).outlines().empty());
  outline->SetEnabled(true);
  ASSERT_EQ(RenderRegistry::Of(world).outlines().size(), 1u);
  light->SetEnabled(false);
  EXPECT_TRUE(RenderRegistry::Of(world).lights().empty());

  // A copy keeps the outline's state and the renderer's material name.
  all[3]->material().color = ColorRGBA::Red();
  SceneObject* copy = world.Instantiate(*all[3]->object());
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), MaterialLibrary::Of(world).Find("Rock"));
  SceneObject* outlineCopy = world.Instantiate(*outline->object());
  // Outlines start off, so an enabled copy proves that the state was copied and not reset to the
  // default.
  EXPECT_TRUE(outlineCopy->GetComponent<OutlineHighlight>()->enabled());
}

TEST_F(RenderStateTest, RendererBoundsFollowTheTransform) {
  struct Case {
    MeshKind mesh;
    Vec3 size;
  };
  // Each expected size is the mesh's unscaled size times the scale (2, 3, 4). Box, sphere and cone
  // are 1 on each side; cylinder and capsule are 2 tall, so 2 * 3 = 6; the plane is 10 by 10 with
  // no height, giving 20, 0, 40.
  const Case cases[] = {{MeshKind::Box, {2, 3, 4}},   {MeshKind::Sphere, {2, 3, 4}}, {MeshKind::Cylinder, {2, 6, 4}},
                        {MeshKind::Capsule, {2, 6, 4}}, {MeshKind::Plane, {20, 0, 40}}, {MeshKind::Cone, {2, 3, 4}}};
  for (const Case& c : cases) {
    MeshRenderer* r = AddRenderer("shape");
    r->mesh = c.mesh;
    r->object()->SetPosition({1, 2, 3});
    r->object()->SetLocalScale({2, 3, 4});
    const Bounds b = r->bounds();
    EXPECT_TRUE(Near(b.center, {1, 2, 3}));
    EXPECT_TRUE(Near(b.size(), c.size)) << static_cast<int>(c.mesh);
  }
  MeshRenderer* turned = AddRenderer("turned");
  turned->object()->SetRotation(Quat::Euler(0, 45, 0));
  // The bounds stay aligned to the world axes, so a unit box turned by 45 degrees grows to cos 45
  // + sin 45 = 1.414 wide.
  EXPECT_NEAR(turned->bounds().size().x, std::sqrt(2.0f), 1e-4f);
}

TEST_F(RenderStateTest, ParticleEffectPlaysForDurationPlusLifetimeUnlessLooping) {
  auto* fx = world.CreateObject("fx")->AddComponent<ParticleEffect>();
  EXPECT_TRUE(fx->isPlaying()) << "plays on awake by default";
  // The effect is already playing with its default settings. It is stopped first so that Play
  // starts afresh with the new ones, which the exact count of 3 needs.
  fx->Stop(true);
  fx->loop = false;
  fx->duration = 1;
  fx->lifetime = 0.5f;
  fx->emissionRate = 8;
  fx->burstCount = 3;
  fx->Play();
  EXPECT_EQ(fx->particleCount(), 3) << "the burst comes at once";
  for (int i = 0; i < 5; ++i) world.Tick(0.25f);  // 1.25 s
  EXPECT_TRUE(fx->isPlaying());
  // At 1.25 s the duration of 1 s is over, so nothing new is emitted, but the effect counts as
  // playing until the last particles can have died at 1.5 s.
  EXPECT_FALSE(fx->isEmitting());
  world.Tick(0.25f);  // 1.5 s = duration + lifetime
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 0) << "the last emitted have died too";

  // Stop ends playing at once; particles out live their time.
  fx->Play();
  world.Tick(0.25f);
  const int out = fx->particleCount();
  // The burst of 3 plus 8 per second * 0.25 s = 2.
  EXPECT_EQ(out, 3 + 2);
  fx->Stop();
  EXPECT_FALSE(fx->isPlaying());
  world.Tick(0.125f);
  // The oldest particles are 0.375 s old, under the lifetime of 0.5 s, so none has died yet. The
  // next tick takes them all past it.
  EXPECT_EQ(fx->particleCount(), out);
  world.Tick(0.5f);
  EXPECT_EQ(fx->particleCount(), 0);

  // A playing effect asked to play again carries on; a looping one never ends.
  fx->loop = true;
  fx->Play();
  world.Tick(0.5f);
  fx->Play();
  // A restart would have set the time back to 0.
  EXPECT_FLOAT_EQ(fx->time(), 0.5f);
  for (int i = 0; i < 20; ++i) world.Tick(0.25f);
  EXPECT_TRUE(fx->isPlaying());
  // Twenty ticks are 5 s, in which 8 per second would add 40 particles. Staying within 11 shows
  // that old ones keep dying while the effect loops.
  EXPECT_LE(fx->particleCount(), 3 + 8 * 1);

  // Unlike Stop(), switching the object off removes the particles at once, without a tick.
  fx->object()->SetActive(false);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(fx->particleCount(), 0);
  fx->Play();
  EXPECT_FALSE(fx->isPlaying()) << "an effect switched off cannot play";
}

TEST_F(RenderStateTest, ParticlesRiseInTheirConeAndFall) {
  SceneObject* o = world.CreateObject("fx");
  // Switched off before the effect is added, so that play on awake waits until the settings and
  // position are in place. SetActive(true) then fires the burst with them.
  o->SetActive(false);
  auto* fx = o->AddComponent<ParticleEffect>();
  fx->emissionRate = 0;
  fx->burstCount = 20;
  fx->gravity = 1;
  fx->startSpeed = 5;
  fx->lifetime = 10;
  o->SetPosition({0, 1, 0});
  o->SetActive(true);
  ASSERT_EQ(fx->particleCount(), 20);
  // The small slack allows for rounding at the very edge of the cone.
  for (const Particle& p : fx->particles()) EXPECT_LE(Vec3::Angle(p.velocity, Vec3::Up()), fx->shapeAngle + 0.01f);
  world.Tick(0.1f);
  // Compared with the object's own height of 1, as particle positions are in world space.
  for (const Particle& p : fx->particles()) EXPECT_GT(p.position.y, 1.0f);
  // This brings the total to 2.1 s. With a lifetime of 10 s the burst is still alive, so the loop
  // below has particles to check.
  for (int i = 0; i < 20; ++i) world.Tick(0.1f);
  for (const Particle& p : fx->particles()) EXPECT_LT(p.velocity.y, 0) << "gravity turns them";
}

TEST_F(RenderStateTest, ScreenPointsAndWorldPointsRoundTrip) {
  world.SetScreenSize({800, 600});
  SceneObject* o = world.CreateObject("cam");
  o->SetPosition({1, 10, -5});
  o->SetRotation(Quat::Euler(60, 20, 0));
  auto* cam = o->AddComponent<Camera>();

  const Ray centre = cam->ScreenPointToRay({400, 300});
  EXPECT_TRUE(Near(centre.direction, o->forward(), 1e-5f));
  // Rays begin on the near plane, not at the camera's position.
  EXPECT_TRUE(Near(centre.origin, o->position() + o->forward() * cam->nearClipPlane, 1e-5f));
  const Ray top = cam->ScreenPointToRay({400, 600});
  // The middle of the top edge is half the field of view away from the centre, so fieldOfView is
  // the vertical angle.
  EXPECT_NEAR(Vec3::Angle(top.direction, o->forward()), cam->fieldOfView / 2, 1e-3f);
  const Ray right = cam->ScreenPointToRay({800, 300});
  EXPECT_GT(Vec3::Dot(right.direction, o->right()), 0) << "screen right is the camera's right";

  // Two opposite corners and two uneven points, so that swapped axes or a flipped one would show.
  // The distance of 37 is arbitrary: each point along a ray must land on the same pixel.
  for (Vec2 p : {Vec2{0, 0}, Vec2{800, 600}, Vec2{123, 456}, Vec2{700, 20}}) {
    const Vec3 screen = cam->WorldToScreenPoint(cam->ScreenPointToRay(p).GetPoint(37));
    EXPECT_NEAR(screen.x, p.x, 1e-2f);
    EXPECT_NEAR(screen.y, p.y, 1e-2f);
    EXPECT_GT(screen.z, 0);
  }
  // The sign of z is what tells a caller that a point lies behind the camera, where x and y alone
  // would not.
  EXPECT_LT(cam->WorldToScreenPoint(o->position() - o->forward()).z, 0) << "behind the camera";
}

TEST_F(RenderStateTest, MainCameraIsTheTaggedOneElseTheFirstLive) {
  EXPECT_EQ(Camera::Main(world), nullptr);
  auto* first = world.CreateObject("first")->AddComponent<Camera>();
  auto* second = world.CreateObject("second")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), first);
  SceneObject* taggedObject = world.CreateObject("tagged");
  taggedObject->tag = "MainCamera";
  auto* tagged = taggedObject->AddComponent<Camera>();
  // The tag wins although this camera was added last.
  EXPECT_EQ(Camera::Main(world), tagged);
  // With the tagged camera and the first one both disabled, neither may be returned, which leaves
  // the second.
  tagged->SetEnabled(false);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), second);
}

}  // namespace
}  // namespace hd
