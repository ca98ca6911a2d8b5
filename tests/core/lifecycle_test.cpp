// Frame order and lifecycle hooks, pinned with a behaviour that records its calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/World.h"

namespace hd {
namespace {

// Shared by all recorders and outliving each test, so the fixture empties it before every test.
// Entries read "id.Hook" in call order.
std::vector<std::string> gCalls;

// The id is assigned after AddComponent returns, so a hook run inside that call would be logged
// under the default "r".
struct Recorder : Behaviour {
  std::string id = "r";
  void Awake() override { gCalls.push_back(id + ".Awake"); }
  void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
  void Start() override { gCalls.push_back(id + ".Start"); }
  void Update() override { gCalls.push_back(id + ".Update"); }
  void FixedUpdate() override { gCalls.push_back(id + ".FixedUpdate"); }
  void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

struct Idle : Behaviour {};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
  World world;
};

TEST_F(LifecycleTest, SceneAwakesEverythingBeforeAnyStartThenRunsFrameOrder) {
  std::vector<std::unique_ptr<SceneObject>> roots;
  for (const char* id : {"a", "b"}) {
    // Built outside the world, so no hook runs until the scene takes the objects over. That is why
    // even Awake is logged with the right id.
    auto o = std::make_unique<SceneObject>(id);
    o->AddComponent<Recorder>()->id = id;
    roots.push_back(std::move(o));
  }
  world.ReplaceActiveScene("test", 1, std::move(roots));
  // Each object gets Awake and OnEnable together before the next one's turn, and no Start happens
  // until a frame runs.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  gCalls.clear();
  // 0.02 s is exactly one fixed step, so each recorder gets a single FixedUpdate, before Update.
  // All Starts come before it.
  world.Tick(0.02f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                              "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
  SceneObject* o = world.CreateObject("o");
  o->AddComponent<Recorder>();
  // A zero-length frame runs Start without adding to the fixed-step remainder, so the sums below
  // begin from 0.
  world.Tick(0.0f);  // starts
  auto fixedCount = [] {
    return std::count(gCalls.begin(), gCalls.end(), std::string("r.FixedUpdate"));
  };
  gCalls.clear();
  world.Tick(0.05f);  // 2 steps of 0.02, 0.01 carried
  EXPECT_EQ(fixedCount(), 2);
  gCalls.clear();
  world.Tick(0.01f);  // carried 0.01 + 0.01 = one more step
  EXPECT_EQ(fixedCount(), 1);
  world.SetTimeScale(0);
  gCalls.clear();
  // Unscaled, one second would be worth 50 steps. Time scale 0 feeds none to the fixed clock, yet
  // Update still runs once.
  world.Tick(1.0f);
  EXPECT_EQ(fixedCount(), 0);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), std::string("r.Update")), 1);
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstSwitchedOn) {
  auto o = std::make_unique<SceneObject>("o");
  o->AddComponent<Recorder>();
  // Switched off before it joins the world, so neither joining nor a frame may wake it.
  o->SetActive(false);
  SceneObject* raw = world.AddToScene(std::move(o));
  world.Tick(0.016f);
  EXPECT_TRUE(gCalls.empty());
  // The hooks run inside SetActive itself, with no frame needed in between.
  raw->SetActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  raw->SetActive(false);
  // The second switch-on repeats OnEnable but not Awake, which happens once in a component's life.
  raw->SetActive(true);
  EXPECT_EQ(gCalls.back(), "r.OnEnable");
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), std::string("r.Awake")), 1);
}

TEST_F(LifecycleTest, ParentSwitchOffReachesChildrenAndTheirOwnFlagIsKept) {
  SceneObject* parent = world.CreateObject("p");
  SceneObject* child = world.CreateObject("c", parent);
  child->AddComponent<Recorder>()->id = "c";
  world.Tick(0.016f);
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(gCalls.back(), "c.OnDisable");
  // Changes the child's own flag while the parent is off. Switching the parent back on must
  // respect it and leave the child off.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadEmpty) {
  SceneObject* o = world.CreateObject("o");
  Recorder* r = o->AddComponent<Recorder>();
  Ref<Recorder> ref = r;
  Ref<SceneObject> objRef = o;
  world.Tick(0.016f);
  world.Destroy(o);
  // Destroy only marks the object, so references stay valid until the frame ends.
  EXPECT_TRUE(ref.IsAlive());
  gCalls.clear();
  world.Tick(0.016f);
  // The marked object still gets a full frame before its closing hooks. The two ticks add up to
  // 0.032 s, which is why one fixed step shows up here and none came in the first tick.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
  // Nobody cleared these references: they read empty because their target is gone. The raw
  // pointers o and r now dangle.
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(world.Find("o"), nullptr);
}

TEST_F(LifecycleTest, BehavioursThatOverrideNothingAreNeverVisited) {
  SceneObject* o = world.CreateObject("o");
  o->AddComponent<Idle>();
  o->AddComponent<Recorder>();
  world.Tick(0.016f);
  // Only the recorder's hooks are listed; the idle one cannot be seen here but
  // its mask must be empty.
  EXPECT_EQ(detail::TickMaskOf<Idle>(), 0u);
  EXPECT_EQ(detail::TickMaskOf<Recorder>(), 7u);
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenEnabled) {
  SceneObject* o = world.CreateObject("o");
  auto* r = o->AddComponent<Recorder>();
  // Disabled after being added but before its first frame, so Start is still pending and must be
  // held back, not lost.
  r->SetEnabled(false);
  world.Tick(0.016f);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), std::string("r.Start")), 0);
  r->SetEnabled(true);
  world.Tick(0.016f);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), std::string("r.Start")), 1);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneReplacement) {
  SceneObject* keep = world.CreateObject("keep");
  keep->AddComponent<Recorder>()->id = "keep";
  SceneObject* lose = world.CreateObject("lose");
  lose->AddComponent<Recorder>()->id = "lose";
  world.MarkPersistent(keep);
  world.Tick(0.016f);
  gCalls.clear();
  world.ReplaceActiveScene("next", 2, {});
  // Unlike Destroy, replacing the scene runs the closing hooks at once. The persistent object logs
  // nothing, not even a disable and enable pair.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"lose.OnDisable", "lose.OnDestroy"}));
  // The same pointer comes back, so the object was carried over and not rebuilt.
  EXPECT_EQ(world.Find("keep"), keep);
  EXPECT_TRUE(world.IsPersistent(keep));
  EXPECT_EQ(world.activeScene().buildIndex, 2);
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
  SceneObject* p = world.CreateObject("p");
  p->SetLocalPosition({1, 0, 0});
  p->SetLocalRotation(Quat::Euler(0, 90, 0));
  p->SetLocalScale({2, 2, 2});
  SceneObject* c = world.CreateObject("c", p);
  c->SetLocalPosition({0, 0, 1});
  // Scale, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the 90 degree yaw turns
  // it to (2, 0, 0), and the parent's offset makes x 3.
  const Vec3 w = c->position();
  EXPECT_NEAR(w.x, 3, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  // A world position, which has to be converted back through the parent's scale, turn and offset
  // to read the same again.
  c->SetPosition({0, 5, 0});
  EXPECT_NEAR(c->position().y, 5, 1e-4);
  SceneObject* other = world.CreateObject("o");
  // Changing parent keeps the world position, so the local one must be recomputed. The old parent
  // also loses the child from its list.
  c->SetParent(other);
  EXPECT_NEAR(c->position().y, 5, 1e-4);
  EXPECT_EQ(p->childCount(), 0u);
}

}  // namespace
}  // namespace hd
