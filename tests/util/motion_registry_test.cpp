// The motion registry moves every live spin and float of a world in one pass
// each: frame for frame it must give the poses each behaviour gave on its
// own (a spin on the update list, a float as a timed sequence), and it must
// hold exactly the live ones.
#include <gtest/gtest.h>

#include <vector>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "util/FloatingAnimation.h"
#include "util/MotionRegistry.h"
#include "util/Rotator.h"

namespace hd {
namespace {

// The behaviours as they ran on their own, the reference for the registry.
struct OwnFloat : Behaviour {
  Vec3 targetPos;
  float durationToTargetPos = 0;
  bool isAtStart = true;
  Vec3 startPos;
  void OnEnable() override {
    startPos = object()->localPosition();
    StartSequence(C_MovingToPosition());
  }
  TimedSequence C_MovingToPosition() {
    for (;;) {
      const Vec3 from = object()->localPosition();
      const Vec3 to = isAtStart ? targetPos : startPos;
      const double start = world().time();
      bool tookAFrame = false;
      for (double now = start; now < start + durationToTargetPos; now = world().time()) {
        const float t = Mathf::Clamp01(static_cast<float>((now - start) / durationToTargetPos));
        object()->SetLocalPosition(from + (to - from) * t);
        co_await NextFrame();
        tookAFrame = true;
      }
      object()->SetLocalPosition(to);
      isAtStart = !isAtStart;
      if (!tookAFrame) co_await NextFrame();
    }
  }
};

struct OwnSpin : Behaviour {
  Vec3 EulerAngles;
  void Update() override {
    SceneObject& o = *object();
    o.SetLocalRotation(o.localRotation() * Quat::Euler(EulerAngles * world().deltaTime()));
  }
};

// Switches things on and off at a phase of a chosen frame.
enum class Phase { Between, Update, Sequence, Late };
struct Switch {
  int frame;
  Phase phase;
  int pair;
  enum What { Object, Float, Spin } what;
  bool on;
};

struct Switcher : Behaviour {
  std::vector<Switch> script;
  std::vector<std::vector<Component*>> floats, spins;  // per pair: {registry's, own}
  std::vector<std::vector<SceneObject*>> objects;
  int frame = 0;  // frames begun
  void Apply(Phase phase, int at) {
    for (const Switch& s : script) {
      if (s.frame != at || s.phase != phase) continue;
      for (int twin = 0; twin < 2; ++twin) {
        if (s.what == Switch::Object)
          objects[s.pair][twin]->SetActive(s.on);
        else
          (s.what == Switch::Float ? floats : spins)[s.pair][twin]->SetEnabled(s.on);
      }
    }
  }
  void Update() override {
    ++frame;
    Apply(Phase::Update, frame);
    StartSequence(C_InSequence());
  }
  TimedSequence C_InSequence() {
    co_await NextFrame();  // the next frame's sequence pass, after the floats
    Apply(Phase::Sequence, frame);
  }
  void LateUpdate() override { Apply(Phase::Late, frame); }
};

class MotionRegistryTest : public ::testing::Test {
 protected:
  MotionRegistryTest() {
    Log::SetEcho(false);
    Log::Clear();
  }
  ~MotionRegistryTest() override { Log::SetEcho(true); }
  World world;
};

TEST_F(MotionRegistryTest, SpinsAndFloatsLandWhereEachOnItsOwnPutThemFrameForFrame) {
  const struct {
    Vec3 start, target;
    float duration;
    Vec3 spin, secondSpin;  // a second spin on the same object when not zero
  } pairs[] = {
      {{0.78f, 0.62f, 0.3f}, {0.78f, 0.74f, 0.3f}, 1.2f, {0, 60, 0}, {}},
      {{-0.5f, 0.4f, -0.78f}, {-0.5f, 0.52f, -0.78f}, 0.25f, {30, -50, 10}, {0, 0, 90}},
      {{1, 2, 3}, {1, 3, 3}, 0, {0, 70, 0}, {}},    // a float of no time flips once a frame
      {{1, 2, 3}, {2, 2, 3}, -1, {5, 0, 0}, {}},
  };
  auto* switcher = world.CreateObject("Switcher")->AddComponent<Switcher>();
  std::vector<SceneObject*> twins[2];
  for (const auto& p : pairs) {
    std::vector<Component*> floats, spins;
    std::vector<SceneObject*> objects;
    for (int twin = 0; twin < 2; ++twin) {
      SceneObject* o = world.CreateObject(twin == 0 ? "Gem" : "OwnGem");
      o->SetActive(false);
      o->SetLocalPosition(p.start);
      o->SetLocalRotation(Quat::Euler(45, 0, 45));
      if (twin == 0) {
        auto* f = o->AddComponent<FloatingAnimation>();
        f->targetPos = p.target;
        f->durationToTargetPos = p.duration;
        auto* r = o->AddComponent<Rotator>();
        r->EulerAngles = p.spin;
        if (!(p.secondSpin == Vec3{})) o->AddComponent<Rotator>()->EulerAngles = p.secondSpin;
        floats.push_back(f);
        spins.push_back(r);
      } else {
        auto* f = o->AddComponent<OwnFloat>();
        f->targetPos = p.target;
        f->durationToTargetPos = p.duration;
        auto* r = o->AddComponent<OwnSpin>();
        r->EulerAngles = p.spin;
        if (!(p.secondSpin == Vec3{})) o->AddComponent<OwnSpin>()->EulerAngles = p.secondSpin;
        floats.push_back(f);
        spins.push_back(r);
      }
      o->SetActive(true);
      objects.push_back(o);
      twins[twin].push_back(o);
    }
    switcher->floats.push_back(floats);
    switcher->spins.push_back(spins);
    switcher->objects.push_back(objects);
  }
  // Off and on at the phases where a behaviour on its own had already moved
  // (or not yet) in that frame alike: between frames, in the updates (on
  // only: a spin switched off during the updates has already turned in that
  // frame), in the sequence pass (after the floats) and in the late updates.
  switcher->script = {
      {3, Phase::Between, 0, Switch::Object, false}, {5, Phase::Between, 0, Switch::Object, true},
      {7, Phase::Between, 1, Switch::Object, false}, {7, Phase::Late, 1, Switch::Float, false},
      {9, Phase::Update, 1, Switch::Object, true},
      {12, Phase::Update, 1, Switch::Float, true},   {14, Phase::Late, 2, Switch::Spin, false},
      {15, Phase::Sequence, 2, Switch::Spin, true},  {16, Phase::Late, 0, Switch::Float, false},
      {17, Phase::Sequence, 0, Switch::Float, true}, {20, Phase::Late, 3, Switch::Object, false},
      {21, Phase::Update, 3, Switch::Object, true},  {30, Phase::Sequence, 1, Switch::Object, false},
      {31, Phase::Late, 1, Switch::Object, true},
      // A float of no time switched on in the updates, at either end: its
      // first step flips it, and it takes no second step in that frame.
      {40, Phase::Between, 2, Switch::Float, false}, {42, Phase::Update, 2, Switch::Float, true},
      {50, Phase::Between, 2, Switch::Float, false}, {53, Phase::Update, 2, Switch::Float, true},
  };
  const float frames[] = {1 / 60.0f, 1 / 60.0f, 1 / 30.0f, 0.25f, 0.4f, 1 / 60.0f, 0.001f, 0.7f, 1 / 60.0f, 0.1f};
  for (int i = 0; i < 120; ++i) {
    if (i == 60) world.SetTimeScale(0);  // a paused clock: floats hold, spins stop
    if (i == 70) world.SetTimeScale(0.5f);
    switcher->Apply(Phase::Between, switcher->frame + 1);
    world.Tick(frames[i % std::size(frames)]);
    for (size_t k = 0; k < twins[0].size(); ++k) {
      const SceneObject& a = *twins[0][k];
      const SceneObject& b = *twins[1][k];
      // Bit for bit: the same numbers in the same order.
      ASSERT_EQ(a.localPosition().x, b.localPosition().x) << "pair " << k << " frame " << i;
      ASSERT_EQ(a.localPosition().y, b.localPosition().y) << "pair " << k << " frame " << i;
      ASSERT_EQ(a.localPosition().z, b.localPosition().z) << "pair " << k << " frame " << i;
      const Quat& qa = a.localRotation();
      const Quat& qb = b.localRotation();
      ASSERT_TRUE(qa.x == qb.x && qa.y == qb.y && qa.z == qb.z && qa.w == qb.w) << "pair " << k << " frame " << i;
    }
  }
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(MotionRegistryTest, OnlyTheLiveOnesAreMovedAndEveryWayOfGoingLeaves) {
  SceneObject* holder = world.CreateObject("Holder");
  std::vector<SceneObject*> gems;
  for (int i = 0; i < 4; ++i) {
    SceneObject* g = world.CreateObject("Gem", holder);
    auto* f = g->AddComponent<FloatingAnimation>();
    f->targetPos = {0, 1, 0};
    f->durationToTargetPos = 1;
    g->AddComponent<Rotator>()->EulerAngles = {0, 90, 0};
    gems.push_back(g);
  }
  world.Tick(0.1f);  // the spins join at their Start
  const MotionRegistry* registry = MotionRegistry::Find(world);
  ASSERT_NE(registry, nullptr);
  auto counts = [&] { return std::pair{registry->rotatorCount(), registry->floatCount()}; };
  EXPECT_EQ(counts(), (std::pair<size_t, size_t>{4, 4}));

  gems[0]->SetActive(false);                                  // the object off
  gems[1]->GetComponent<Rotator>()->SetEnabled(false);        // one behaviour off
  world.Destroy(gems[2]->GetComponent<FloatingAnimation>());  // one behaviour destroyed
  world.Tick(0.1f);
  EXPECT_EQ(counts(), (std::pair<size_t, size_t>{2, 2}));

  const Quat held = gems[0]->localRotation();
  const Vec3 heldAt = gems[0]->localPosition();
  world.Destroy(gems[3]);  // the whole object
  world.Tick(0.1f);
  EXPECT_EQ(counts(), (std::pair<size_t, size_t>{1, 1}));
  EXPECT_EQ(gems[0]->localRotation(), held);  // switched off, it stays put
  EXPECT_EQ(gems[0]->localPosition(), heldAt);

  gems[0]->SetActive(true);  // back, each once
  gems[0]->SetActive(false);
  gems[0]->SetActive(true);
  world.Tick(0.1f);
  EXPECT_EQ(counts(), (std::pair<size_t, size_t>{2, 2}));
  EXPECT_NE(gems[0]->localRotation(), held);

  holder->SetActive(false);  // a parent off takes every one under it
  EXPECT_EQ(counts(), (std::pair<size_t, size_t>{0, 0}));
  world.Tick(0.1f);
  world.DestroyImmediate(holder);
  EXPECT_EQ(counts(), (std::pair<size_t, size_t>{0, 0}));

  // A copy of a live one starts on its own, from its own switch-on.
  SceneObject* original = world.CreateObject("Original");
  original->AddComponent<Rotator>()->EulerAngles = {0, 45, 0};
  world.Tick(0.1f);
  SceneObject* copy = world.Instantiate(*original);
  const Quat copied = copy->localRotation();
  world.Tick(0.1f);
  EXPECT_EQ(counts(), (std::pair<size_t, size_t>{2, 0}));
  EXPECT_NE(copy->localRotation(), copied);
}

// The passes mark all their moves with one stamp; services that skip
// objects whose stamp has not changed must still see every one of them move.
TEST_F(MotionRegistryTest, EveryObjectAPassMovesReadsAsMovedToThoseThatCompareStamps) {
  std::vector<SceneObject*> gems;
  for (int i = 0; i < 3; ++i) {
    SceneObject* g = world.CreateObject("Gem");
    auto* f = g->AddComponent<FloatingAnimation>();
    f->targetPos = {0, 1, 0};
    f->durationToTargetPos = 1;
    if (i != 1) g->AddComponent<Rotator>()->EulerAngles = {0, 90, 0};
    gems.push_back(g);
  }
  world.Tick(0.1f);
  SceneObject* still = world.CreateObject("Still");
  for (int frame = 0; frame < 3; ++frame) {
    std::vector<uint64_t> before;
    for (SceneObject* g : gems) before.push_back(g->transformStamp());
    const uint64_t stillBefore = still->transformStamp();
    world.Tick(0.1f);
    for (size_t i = 0; i < gems.size(); ++i) EXPECT_NE(gems[i]->transformStamp(), before[i]) << "gem " << i;
    EXPECT_EQ(still->transformStamp(), stillBefore);
    // A move after the pass reads as a move again.
    const uint64_t afterPass = gems[0]->transformStamp();
    still->SetLocalPosition({0, 0, static_cast<float>(frame)});
    gems[0]->SetLocalScale({1, 1, 1});
    EXPECT_NE(gems[0]->transformStamp(), afterPass);
    EXPECT_NE(still->transformStamp(), stillBefore);
  }
}

}  // namespace
}  // namespace hd
