// Trigger volumes: enter, stay and exit, in order and in number, on both
// objects; volumes and colliders switched off and on again.
#include "PhysicsFixture.h"

namespace hd::test {
namespace {

using Log = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
 protected:
  // The entries the next step adds to the log.
  Log Step() {
    const size_t before = log.size();
    Steps(1);
    return Log(log.begin() + static_cast<std::ptrdiff_t>(before), log.end());
  }
  // A still kinematic body with a small sphere.
  SceneObject* Crate(const std::string& name, const Vec3& position) {
    SceneObject* o = Ball(name, position, 0.25f);
    o->GetComponent<PhysicsBody>()->SetKinematic(true);
    return o;
  }
};

TEST_F(TriggerTest, BodyFallingThroughAVolumeEntersStaysEveryStepAndLeavesOnce) {
  SceneObject* zone = Box("zone", {0, 0, 0}, {2, 1, 2}, true);
  SceneObject* ball = Ball("ball", {0, 1.5f, 0}, 0.25f);
  Record(zone);
  Record(ball);

  int entered = 0, stayed = 0, left = 0;
  for (int i = 0; i < 120 && left == 0; ++i) {
    const Log step = Step();
    if (step.empty()) {
      EXPECT_TRUE(entered == 0 || left > 0) << "a step inside the volume without a stay";
    } else if (step.size() == 4) {
      EXPECT_EQ(step, (Log{"zone.enter:ball", "ball.enter:zone", "zone.stay:ball", "ball.stay:zone"}));
      ++entered, ++stayed;
    } else if (step[0] == "zone.exit:ball") {
      EXPECT_EQ(step, (Log{"zone.exit:ball", "ball.exit:zone"}));
      ++left;
    } else {
      EXPECT_EQ(step, (Log{"zone.stay:ball", "ball.stay:zone"}));
      EXPECT_EQ(entered, 1);
      ++stayed;
    }
  }
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
  // Falling from 1.5 with radius 0.25 through a volume 1 high: in it from
  // y = 0.75 down to y = -0.75, a little over a quarter of a second.
  EXPECT_GT(stayed, 5);
  EXPECT_LT(stayed, 25);
  EXPECT_LT(ball->position().y, -0.75f);
  Steps(10);
  EXPECT_EQ(Count("zone.enter:ball"), 1);
  EXPECT_EQ(Count("zone.exit:ball"), 1);
}

TEST_F(TriggerTest, VolumeSwitchedOffGivesAnExitAndOnAgainAFreshEnter) {
  SceneObject* zone = Box("zone", {}, {2, 2, 2}, true);
  SceneObject* crate = Crate("crate", {});
  Record(zone);
  Record(crate);
  EXPECT_EQ(Step(), (Log{"zone.enter:crate", "crate.enter:zone", "zone.stay:crate", "crate.stay:zone"}));
  EXPECT_EQ(Step(), (Log{"zone.stay:crate", "crate.stay:zone"}));

  // The collider alone: the zone's behaviours still hear of it.
  zone->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_EQ(Step(), (Log{"zone.exit:crate", "crate.exit:zone"}));
  EXPECT_EQ(Step(), Log{});
  zone->GetComponent<Collider>()->SetEnabled(true);
  EXPECT_EQ(Step(), (Log{"zone.enter:crate", "crate.enter:zone", "zone.stay:crate", "crate.stay:zone"}));

  // Off and on again between two steps still ends the old stay.
  zone->GetComponent<Collider>()->SetEnabled(false);
  zone->GetComponent<Collider>()->SetEnabled(true);
  EXPECT_EQ(Step(), (Log{"zone.exit:crate", "crate.exit:zone", "zone.enter:crate", "crate.enter:zone",
                         "zone.stay:crate", "crate.stay:zone"}));

  // The whole object: its own behaviours are off, the crate is told.
  zone->SetActive(false);
  EXPECT_EQ(Step(), (Log{"crate.exit:zone"}));
  zone->SetActive(true);
  EXPECT_EQ(Step(), (Log{"zone.enter:crate", "crate.enter:zone", "zone.stay:crate", "crate.stay:zone"}));
}

TEST_F(TriggerTest, ColliderSwitchedOffOrDestroyedInsideAVolume) {
  SceneObject* zone = Box("zone", {}, {4, 4, 4}, true);
  SceneObject* a = Crate("a", {-1, 0, 0});
  SceneObject* b = Crate("b", {1, 0, 0});
  Record(zone);
  Steps(2);
  log.clear();

  a->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_EQ(Step(), (Log{"zone.exit:a", "zone.stay:b"}));
  // Destruction ends the frame it is asked in: nobody is told about a
  // collider that is gone, and nothing dangles.
  world.Destroy(b);
  EXPECT_EQ(Step(), (Log{"zone.stay:b"}));
  EXPECT_EQ(Step(), Log{});
  a->GetComponent<Collider>()->SetEnabled(true);
  EXPECT_EQ(Step(), (Log{"zone.enter:a", "zone.stay:a"}));
}

TEST_F(TriggerTest, LeavingOneVolumeForAnotherExitsBeforeEntering) {
  SceneObject* first = Box("first", {-2, 0, 0}, Vec3::One(), true);
  SceneObject* second = Box("second", {2, 0, 0}, Vec3::One(), true);
  SceneObject* crate = Crate("crate", {-2, 0, 0});
  Record(first);
  Record(second);
  Steps(1);
  log.clear();
  crate->SetPosition({2, 0, 0});
  EXPECT_EQ(Step(), (Log{"first.exit:crate", "second.enter:crate", "second.stay:crate"}));
}

TEST_F(TriggerTest, StaticVolumeMeetsStaticCollidersAsItGrows) {
  // A pulse with no body, scaled up by code, finds a tile that has no body either.
  SceneObject* pulse = world.CreateObject("pulse");
  pulse->AddComponent<SphereCollider>()->SetTrigger(true);
  pulse->SetLocalScale(Vec3::Zero());
  SceneObject* tile = Box("tile", {2, 0, 0});  // near face at x = 1.5
  Record(pulse);
  Record(tile);
  EXPECT_EQ(Step(), Log{});
  pulse->SetLocalScale({2, 2, 2});  // radius 1
  EXPECT_EQ(Step(), Log{});
  pulse->SetLocalScale({4, 4, 4});  // radius 2
  EXPECT_EQ(Step(), (Log{"pulse.enter:tile", "tile.enter:pulse", "pulse.stay:tile", "tile.stay:pulse"}));
  pulse->SetLocalScale(Vec3::Zero());
  EXPECT_EQ(Step(), (Log{"pulse.exit:tile", "tile.exit:pulse"}));
}

TEST_F(TriggerTest, BodyOwnPartsNeverMeetButItsSensorFindsOtherVolumes) {
  SceneObject* machine = Ball("machine", {}, 0.5f);
  machine->GetComponent<PhysicsBody>()->SetUseGravity(false);
  SceneObject* sensor = world.CreateObject("sensor", machine);
  sensor->AddComponent<SphereCollider>()->SetTrigger(true);
  sensor->GetComponent<SphereCollider>()->SetRadius(1);
  Record(machine);
  Record(sensor);
  Box("bone", {0, 0, 3}, {0.5f, 0.5f, 0.5f}, true);
  EXPECT_EQ(Step(), Log{});

  // The sensor rides on the body; volumes meet volumes. The body's own object
  // hears what its parts meet.
  machine->GetComponent<PhysicsBody>()->SetVelocity({0, 0, 5});
  Steps(60);  // 6 units: through the bone and out
  EXPECT_EQ(Count("sensor.enter:bone"), 1);
  EXPECT_EQ(Count("machine.enter:bone"), 2);  // once for the sensor, once for its own sphere
  EXPECT_EQ(Count("sensor.exit:bone"), 1);
  for (const std::string& e : log) EXPECT_EQ(e.find(":machine"), std::string::npos) << e;
  for (const std::string& e : log) EXPECT_EQ(e.find(":sensor"), std::string::npos) << e;
}

// A volume and a box whose bounds overlap but whose shapes do not touch: a
// pair that stays as it was is not tested exactly again, and every change
// of either side (a move, a size) is still seen at the next step.
TEST_F(TriggerTest, ANearlyTouchingPairSeesEveryChangeThatMakesItTouch) {
  struct Case {
    const char* name;
    void (*change)(SceneObject& volume, SceneObject& box);
  } cases[] = {
      {"the volume moved", [](SceneObject& v, SceneObject&) { v.SetPosition({0.3f, 0.3f, 0}); }},
      {"the box moved", [](SceneObject&, SceneObject& b) { b.SetPosition({1.7f, 1.7f, 0}); }},
      {"the volume grew", [](SceneObject& v, SceneObject&) { v.SetLocalScale({3, 3, 3}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    SceneObject* volume = world.CreateObject("volume");
    volume->AddComponent<SphereCollider>()->SetTrigger(true);
    volume->SetLocalScale({2.4f, 2.4f, 2.4f});  // radius 1.2: past the box's near corner's bounds, short of the corner
    SceneObject* box = Box("box", {2, 2, 0}, {2, 2, 2});  // near corner at (1, 1), 1.41 away
    Record(volume);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Step(), Log{});
    c.change(*volume, *box);
    EXPECT_EQ(Step(), (Log{"volume.enter:box", "volume.stay:box"}));
    EXPECT_EQ(Step(), Log{"volume.stay:box"});
    world.DestroyImmediate(volume);
    world.DestroyImmediate(box);
  }
}

}  // namespace
}  // namespace hd::test
