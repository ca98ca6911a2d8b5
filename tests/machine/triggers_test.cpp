// The scene-data relays: trigger volumes as events, the all-of event and
// the animation event table. They live with the machine's tests because the
// volumes need the physics service.
#include "MachineFixture.h"

#include "util/AnimatorEventTrigger.h"
#include "util/CustomTrigger.h"
#include "util/MultiEventTrigger.h"

namespace hd::test {
namespace {

using TriggerRelayTest = MachineTest;

// The zone stays put while three crates are moved into it one by one and then out again. The
// callbacks append to one log, so the order of enters and exits is checked as well as their
// number.
TEST_F(TriggerRelayTest, AOnceOnlyVolumeEntersForTheFirstCountingColliderAndStillReportsEveryExit) {
  SceneObject* zone = Holder("Zone");
  zone->AddComponent<BoxCollider>()->isTrigger = true;
  auto* trigger = zone->AddComponent<CustomTrigger>();
  // The zone takes a bit mask while each crate takes a layer index, hence the shift here and the
  // plain kMachineLayer below.
  trigger->SetLayers(1u << kMachineLayer);
  trigger->triggerOnce = true;
  zone->SetActive(true);
  std::vector<std::string> log;
  trigger->OnEnter.Add([&](Collider* c) { log.push_back("enter:" + c->object()->name); });
  trigger->OnExit.Add([&](Collider* c) { log.push_back("exit:" + c->object()->name); });
  int stays = 0;
  trigger->OnStay.Add([&](Collider*) { ++stays; });

  auto crate = [&](const char* name, int layer) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition({5, 0, 0});
    o->SetLayer(layer);
    o->AddComponent<PhysicsBody>()->SetKinematic(true);
    o->AddComponent<SphereCollider>()->radius = 0.2f;
    return o;
  };
  SceneObject* stranger = crate("Stranger", 3);
  SceneObject* first = crate("First", kMachineLayer);
  SceneObject* second = crate("Second", kMachineLayer);
  Frame();
  // The stranger goes first, so if it counted it would use up the single enter. Second arrives
  // once First has spent it, which is why the log has exit:Second without an enter:Second.
  for (SceneObject* o : {stranger, first, second}) {
    o->SetPosition({0, 0, 0});
    Frames(2);
  }
  for (SceneObject* o : {stranger, first, second}) {
    o->SetPosition({5, 0, 0});
    Frames(2);
  }
  // The stranger neither raised anything nor spent the trigger.
  EXPECT_EQ(log, (std::vector<std::string>{"enter:First", "exit:First", "exit:Second"}));
  EXPECT_TRUE(trigger->triggered);
  EXPECT_GT(stays, 0);

  // Switching the collider off must leave the layer mask as it was set.
  trigger->SetCollider(false);
  EXPECT_FALSE(trigger->myCollider->enabled());
  EXPECT_EQ(trigger->GetLayers(), 1u << kMachineLayer);
}

TEST(MultiEventTriggerTest, EachEventFiresOnceAndTheMainEventOnceAfterTheLastFirstFiring) {
  World world;
  auto* multi = world.CreateObject("Multi")->AddComponent<MultiEventTrigger>();
  multi->events.resize(3);
  std::vector<std::string> log;
  // i is captured by value because the listeners run after the loop has ended.
  for (int i = 0; i < 3; ++i) multi->events[static_cast<size_t>(i)].Add([&log, i] { log.push_back(std::to_string(i)); });
  multi->mainEvent.Add([&] { log.push_back("main"); });
  // 2 and 0 fire and the next 2 is a repeat; 3 is one past the end and -1 is below the range; 1 is
  // the last event outstanding, so main follows it, and the closing 1 and 0 add nothing.
  for (int index : {2, 0, 2, 3, -1, 1, 1, 0}) multi->TriggerEvent(index);
  EXPECT_EQ(log, (std::vector<std::string>{"2", "0", "1", "main"}));
}

TEST(AnimatorEventTriggerTest, FiresByPositionOrNameAndIgnoresWhatItDoesNotHave) {
  World world;
  auto* relay = world.CreateObject("Relay")->AddComponent<AnimatorEventTrigger>();
  relay->events.resize(2);
  relay->events[0].id = "dust";
  relay->events[1].id = "thud";
  std::vector<std::string> log;
  relay->events[0].customEvent.Add([&] { log.push_back("dust"); });
  relay->events[1].customEvent.Add([&] { log.push_back("thud"); });
  world.Tick(1 / 60.f);
  relay->FireEventId("thud");
  relay->FireEventIndex(0);
  relay->FireEventId("nothing");
  // With two events the valid positions are 0 and 1, so 2 is the first one out of range.
  relay->FireEventIndex(2);
  relay->FireEventIndex(-1);
  EXPECT_EQ(log, (std::vector<std::string>{"thud", "dust"}));
}

}  // namespace
}  // namespace hd::test
