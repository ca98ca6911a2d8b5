// A good scene file: every kind of value, references, event bindings,
// templates with overrides, and the order objects are made and woken in.
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "platform/scene/SceneFiles.h"

namespace hd::scenetest {
namespace {

const std::string kContent = HD_TESTS_DIR "/scenes";

// Loads a fixture into a fresh world's active scene.
void Open(World& world, const std::string& fixture) {
  SceneLoadResult result = LoadSceneFile(kContent, kContent + "/" + fixture);
  ASSERT_TRUE(result.ok()) << result.error;
  world.ReplaceActiveScene(fixture, -1, std::move(result.roots));
}

TEST(SceneLoadTest, ReadsObjectsValuesAndReferences) {
  World world;
  Open(world, "good.json");
  SceneObject* machine = world.FindWithTag("Player");
  ASSERT_NE(machine, nullptr);
  EXPECT_EQ(machine->name, "Machine");
  EXPECT_EQ(machine->layer(), 8);
  EXPECT_FLOAT_EQ(machine->localPosition().z, 3);
  EXPECT_TRUE(machine->localRotation() == Quat::Euler(0, 90, 0));
  EXPECT_FLOAT_EQ(machine->localScale().x, 2);

  auto* g = machine->GetComponent<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->on);
  EXPECT_EQ(g->count, 7);
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_DOUBLE_EQ(g->precise, 0.1);
  EXPECT_EQ(g->label, "digger");
  EXPECT_FLOAT_EQ(g->size.y, 2);
  EXPECT_FLOAT_EQ(g->offset.y, 1);
  EXPECT_TRUE(g->turn == Quat::Euler(0, 180, 0));
  EXPECT_FLOAT_EQ(g->colour.r, 1);
  EXPECT_NEAR(g->colour.a, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(g->tint.a, 1);  // [r, g, b] keeps alpha 1
  EXPECT_EQ(g->mood, Mood::Angry);
  EXPECT_EQ(g->layers, 0x80000009u) << "a layer mask as the list of its layers";
  EXPECT_EQ(g->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(g->slots.size(), 2u);
  EXPECT_EQ(g->slots[0].holder.Get(), machine);
  EXPECT_EQ(g->slots[1].count, 4);
  EXPECT_FALSE(g->slots[1].holder);
  EXPECT_EQ(g->main.count, 9);
  EXPECT_FLOAT_EQ(g->main.tint.r, 0.5f);

  SceneObject* low = world.Find("LowBattery");
  ASSERT_NE(low, nullptr);
  auto* lamp = low->GetComponent<Lamp>();
  EXPECT_EQ(g->lamp.Get(), lamp);
  EXPECT_EQ(lamp->level, 2);
  ASSERT_TRUE(g->buddy);  // "hud/Panel/Label": children without an id, by name
  EXPECT_EQ(g->buddy->name, "Label");
  EXPECT_FALSE(g->buddy->activeInHierarchy());
  EXPECT_FALSE(g->buddy->GetComponent<Lamp>()->enabled());
  ASSERT_TRUE(g->power);  // an interface, found on the target's components
  EXPECT_EQ(g->power->Charge(), 42);

  // Omitted fields keep the member initialisers; an enum may be a number.
  auto* plain = world.Find("Plain")->GetComponent<Gadget>();
  EXPECT_EQ(plain->mood, Mood::Angry);
  EXPECT_EQ(plain->layers, 0xFFFFFFFFu) << "or as a number, every layer's bit included";
  EXPECT_EQ(plain->count, 3);
  EXPECT_EQ(plain->label, "none");
  EXPECT_FALSE(plain->lamp);
}

TEST(SceneLoadTest, EventsCallTheirBoundMethods) {
  World world;
  Open(world, "good.json");
  auto* g = world.FindWithTag("Player")->GetComponent<Gadget>();
  auto* lamp = world.Find("LowBattery")->GetComponent<Lamp>();

  g->OnPress.Raise();  // SetLevel with the constant 5, Toggle
  EXPECT_EQ(lamp->level, 5);
  EXPECT_EQ(lamp->toggles, 1);

  g->OnLevel.Raise(12);  // SetLevel gets the event's own argument; Toggle ignores it; Say keeps its constant
  EXPECT_EQ(lamp->level, 12);
  EXPECT_EQ(lamp->toggles, 2);
  EXPECT_EQ(lamp->said, "hello");
}

TEST(SceneLoadTest, TemplatesAreCopiedWithOverrides) {
  World world;
  Open(world, "templates.json");
  auto crates = world.FindAllWithTag("Crate");
  ASSERT_EQ(crates.size(), 1u);  // c2 is tagged "Big"; the stack is switched off
  SceneObject* c1 = crates[0];
  SceneObject* c2 = world.FindWithTag("Big");
  ASSERT_NE(c2, nullptr);

  EXPECT_EQ(c1->name, "Crate");
  EXPECT_FLOAT_EQ(c1->localPosition().x, 2);
  auto* g1 = c1->GetComponent<Gadget>();
  EXPECT_EQ(g1->count, 10);
  Lamp* lid1 = c1->FindChild("Lid")->GetComponent<Lamp>();
  EXPECT_EQ(g1->lamp.Get(), lid1);  // references inside a template point into its own copy
  EXPECT_EQ(g1->buddy.Get(), c1->FindChild("Lid"));

  EXPECT_EQ(c2->name, "BigCrate");
  EXPECT_EQ(c2->layer(), 3);
  EXPECT_TRUE(c2->localRotation() == Quat::Euler(0, 90, 0));
  EXPECT_FLOAT_EQ(c2->localScale().y, 3);
  auto* g2 = c2->GetComponent<Gadget>();
  Lamp* lid2 = c2->FindChild("Lid")->GetComponent<Lamp>();
  EXPECT_EQ(g2->count, 150);
  EXPECT_EQ(lid2->level, 7);
  EXPECT_EQ(lid1->level, 1);
  EXPECT_EQ(g2->lamp.Get(), lid1);                         // overridden with a reference of the scene
  EXPECT_EQ(g2->main.count, 5);                            // a record override merges...
  EXPECT_EQ(g2->main.holder.Get(), c2->FindChild("Lid"));  // ...and keeps the template's other fields
  g2->OnPress.Raise();
  EXPECT_EQ(lid2->toggles, 1);
  EXPECT_EQ(lid1->toggles, 0);

  // A template made of templates, reached by id paths through the copies.
  SceneObject* stack = world.Find("watcher");
  ASSERT_NE(stack, nullptr);
  auto* watcher = stack->GetComponent<Gadget>();
  EXPECT_EQ(watcher->lamp.Get(), lid2);
  ASSERT_TRUE(watcher->buddy);
  SceneObject* top = watcher->buddy->parent();
  EXPECT_FLOAT_EQ(top->localPosition().y, 1);
  EXPECT_EQ(top->GetComponent<Gadget>()->count, 2);
  EXPECT_EQ(top->parent()->name, "Stack");
  EXPECT_FALSE(top->parent()->activeSelf());
}

TEST(SceneLoadTest, EveryAwakeInFileOrderBeforeAnyStart) {
  World world;
  Recorder::Calls().clear();
  Open(world, "order.json");
  world.Tick(1 / 60.0f);
  const std::vector<std::string> expected = {"awake A", "awake A1", "awake B", "awake B", "awake C", "awake C1",
                                             "start A", "start A1", "start B", "start B", "start C", "start C1"};
  EXPECT_EQ(Recorder::Calls(), expected);
  for (Recorder* r : world.FindAll<Recorder>()) EXPECT_EQ(r->recordersAtAwake, 6u);  // each saw the whole scene
}

}  // namespace
}  // namespace hd::scenetest
