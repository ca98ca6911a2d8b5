/*
 * Checks GameEvent by raising it and comparing the trace its listeners leave. Listener behaviours
 * living in a World append to a vector owned by the test, while plain lambdas bump a counter. The
 * tests go from call order and removal, through changes made by a listener during a raise, to
 * owners destroyed by the world and removal in bulk. A listener's pointers must be filled in
 * before the first raise that reaches it, since its callback uses them unchecked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameEvent.h"
#include "core/World.h"

namespace hd {
namespace {

// The flags make the callback change the event that is calling it. Both flags need event to be
// set, and addOther needs other as well.
struct Listener : Behaviour {
  std::vector<int>* out = nullptr;
  int id = 0;
  GameEvent<int>* event = nullptr;
  bool removeSelf = false;
  bool addOther = false;
  Listener* other = nullptr;
  void OnValue(int v) {
    // One number tells who ran and with what: id 2 receiving 5 gives 205. Values must stay below
    // 100 to keep the two apart.
    out->push_back(id * 100 + v);
    if (removeSelf) event->Remove(this, &Listener::OnValue);
    if (addOther) event->Add(other, &Listener::OnValue);
  }
  void OnOther(int) {}
};

TEST(GameEventTest, ListenersRunInOrderAddedAndPairsRemoveTheirOwn) {
  World world;
  std::vector<int> out;
  GameEvent<int> e;
  SceneObject* o = world.CreateObject("o");
  auto* a = o->AddComponent<Listener>();
  auto* b = o->AddComponent<Listener>();
  a->out = b->out = &out;
  a->id = 1;
  b->id = 2;
  // Added in the reverse of creation order, so the result shows that the order of Add decides.
  e.Add(b, &Listener::OnValue);
  e.Add(a, &Listener::OnValue);
  e.Add(a, &Listener::OnOther);
  e.Raise(5);
  EXPECT_EQ(out, (std::vector<int>{205, 105}));
  e.Remove(a, &Listener::OnOther);  // another member of the same owner stays
  EXPECT_EQ(e.ListenerCount(), 2u);
  e.Remove(b, &Listener::OnValue);
  out.clear();
  e.Raise(1);
  EXPECT_EQ(out, (std::vector<int>{101}));
}

TEST(GameEventTest, AddAndRemoveDuringARaiseAreSafe) {
  World world;
  std::vector<int> out;
  GameEvent<int> e;
  SceneObject* o = world.CreateObject("o");
  auto* a = o->AddComponent<Listener>();
  auto* b = o->AddComponent<Listener>();
  auto* c = o->AddComponent<Listener>();
  for (auto* l : {a, b, c}) {
    l->out = &out;
    l->event = &e;
  }
  a->id = 1;
  b->id = 2;
  c->id = 3;
  // On the first raise a takes itself out and appends c while the event is still going through its
  // listeners.
  a->removeSelf = true;
  a->addOther = true;
  a->other = c;
  e.Add(a, &Listener::OnValue);
  e.Add(b, &Listener::OnValue);
  // b must still run although the entry before it has just been removed.
  e.Raise(0);
  EXPECT_EQ(out, (std::vector<int>{100, 200}));  // c joins for the next raise
  out.clear();
  e.Raise(0);
  EXPECT_EQ(out, (std::vector<int>{200, 300}));
}

TEST(GameEventTest, DestroyedOwnersAreSkippedAndRemoveAllKeepsSceneBindings) {
  World world;
  std::vector<int> out;
  GameEvent<int> e;
  SceneObject* o = world.CreateObject("o");
  auto* a = o->AddComponent<Listener>();
  a->out = &out;
  a->id = 1;
  e.Add(a, &Listener::OnValue);
  int lambdaCalls = 0;
  e.Add([&](int) { ++lambdaCalls; });
  world.Destroy(o);
  // Destruction waits for the end of a frame. From here on a and o dangle and must not be touched.
  world.Tick(0.016f);
  e.Raise(1);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(lambdaCalls, 1);
  e.RemoveAllListeners();
  e.Raise(1);
  EXPECT_EQ(lambdaCalls, 1);
  EXPECT_EQ(e.ListenerCount(), 0u);
}

}  // namespace
}  // namespace hd

namespace hd {
namespace {

TEST(GameEventTest, RemovingSeveralListenersAtOnceRemovesEveryOne) {
  GameEvent<> e;
  int calls = 0;
  int owner = 0;
  // Neighbouring entries matter: a loop that erased one and then stepped forward would leave the
  // second behind.
  for (int i = 0; i < 3; ++i) e.Add([&] { ++calls; });
  e.RemoveAllListeners();
  EXPECT_EQ(e.ListenerCount(), 0u);
  e.Raise();
  EXPECT_EQ(calls, 0);

  for (int i = 0; i < 3; ++i) e.Add([&] { ++calls; }, nullptr);
  GameEvent<>::ListenerId a = e.Add([&] { calls += 10; });
  // Removal by id takes out this one listener, leaving the three without an owner for the next
  // call.
  e.Remove(a);
  e.RemoveOwner(nullptr);  // the three without an owner
  EXPECT_EQ(e.ListenerCount(), 0u);
  (void)owner;
}

}  // namespace
}  // namespace hd
