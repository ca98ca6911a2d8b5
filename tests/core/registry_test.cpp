// Registered fields and methods, and copies of object trees that keep their
// inner references pointing inside the copy.
#include <gtest/gtest.h>

#include "core/GameEvent.h"
#include "core/World.h"

namespace hd {
namespace {

enum class Flavour { Plain = 0, Spicy = 1 };
HD_ENUM(Flavour, {"Plain", 0}, {"Spicy", 1});

// The plate reference sits inside a record inside a list, so copying has to look through both
// levels to repoint it.
struct Portion {
  int grams = 10;
  Ref<SceneObject> plate;
};
HD_RECORD(Portion) { type.Field("grams", &Portion::grams).Field("plate", &Portion::plate); }

// Has a field for each kind of value checked below. The names served and lastArg are left out of
// the registration on purpose: they are plain counters that show which methods ran.
struct Cook : Behaviour {
  float heat = 1.5f;
  Flavour flavour = Flavour::Plain;
  std::vector<Portion> portions;
  Ref<SceneObject> helper;
  Ref<Cook> partner;
  GameEvent<> OnServe;
  int served = 0;
  int lastArg = 0;
  void Serve() { ++served; }
  void ServeMany(int n) { lastArg = n; }
};
// The strings are the keys that FindField, FindMethod and InvokeMethod look up, so renaming a
// member here without its string keeps the old key.
HD_COMPONENT(Cook, Behaviour) {
  type.Field("heat", &Cook::heat)
      .Field("flavour", &Cook::flavour)
      .Field("portions", &Cook::portions)
      .Field("helper", &Cook::helper)
      .Field("partner", &Cook::partner)
      .Field("OnServe", &Cook::OnServe)
      .Method("Serve", &Cook::Serve)
      .Method("ServeMany", &Cook::ServeMany);
}

TEST(TypeRegistryTest, DescribesFieldsAndMethods) {
  const ComponentType* t = TypeRegistry::Get().Find("Cook");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->FindField("heat")->type()->kind, ValueKind::Float);
  const TypeDesc* flavour = t->FindField("flavour")->type();
  EXPECT_EQ(flavour->kind, ValueKind::Enum);
  ASSERT_EQ(flavour->enumValues.size(), 2u);
  // Enum values keep the order given to HD_ENUM, so index 1 is Spicy.
  EXPECT_EQ(flavour->enumValues[1].first, "Spicy");
  const TypeDesc* portions = t->FindField("portions")->type();
  EXPECT_EQ(portions->kind, ValueKind::List);
  EXPECT_EQ(portions->element()->kind, ValueKind::Record);
  EXPECT_EQ(t->FindField("partner")->type()->kind, ValueKind::ComponentRef);
  EXPECT_EQ(t->FindField("partner")->type()->refTypeName, "Cook");
  EXPECT_EQ(t->FindField("OnServe")->type()->kind, ValueKind::Event);
  EXPECT_EQ(t->FindMethod("ServeMany")->arg, ArgKind::Int);
  EXPECT_EQ(t->FindField("nope"), nullptr);

  World world;
  auto* cook = world.CreateObject("c")->AddComponent<Cook>();
  EXPECT_TRUE(InvokeMethod(*cook, "ServeMany", Variant(7)));
  EXPECT_EQ(cook->lastArg, 7);
  // An unregistered name is reported through the return value.
  EXPECT_FALSE(InvokeMethod(*cook, "Missing"));
}

TEST(CloneTest, CopiesFieldsAndPointsInnerReferencesAtTheCopy) {
  World world;
  SceneObject* outside = world.CreateObject("outside");
  SceneObject* root = world.CreateObject("root");
  root->tag = "Food";
  root->SetLayer(5);
  SceneObject* child = world.CreateObject("child", root);
  auto* a = root->AddComponent<Cook>();
  auto* b = child->AddComponent<Cook>();
  a->heat = 9;
  a->flavour = Flavour::Spicy;
  a->helper = child;
  a->partner = b;
  // One plate lies inside the copied tree and one outside it, so both outcomes are checked: the
  // first must move to the copied child, the second must stay.
  a->portions = {{20, child}, {30, outside}};
  a->served = 42;  // not scene data: the copy starts from the default
  SceneBinding binding;
  // The binding pairs a target component with a registered method. The target is b, inside the
  // tree, so the copy's event must call the copied child's Cook instead.
  binding.target = b;
  binding.method = TypeRegistry::Get().Find("Cook")->FindMethod("Serve");
  a->OnServe.sceneBindings.push_back(binding);

  SceneObject* copy = world.Instantiate(*root, Vec3{1, 2, 3}, Quat::Identity());
  auto* ca = copy->GetComponent<Cook>();
  SceneObject* cchild = copy->FindChild("child");
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(cchild, nullptr);
  EXPECT_EQ(copy->tag, "Food");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_FLOAT_EQ(copy->position().y, 2);
  EXPECT_FLOAT_EQ(ca->heat, 9);
  EXPECT_EQ(ca->flavour, Flavour::Spicy);
  EXPECT_EQ(ca->served, 0);
  EXPECT_EQ(ca->helper.Get(), cchild);
  EXPECT_EQ(ca->partner.Get(), cchild->GetComponent<Cook>());
  EXPECT_EQ(ca->portions[0].plate.Get(), cchild);
  // An object outside the copied tree has no copy to point at, so the reference stays on the
  // original.
  EXPECT_EQ(ca->portions[1].plate.Get(), outside);
  ca->OnServe.Raise();
  // The copied counter goes from 0 to 1 while b stays at 0. Had the binding kept its old target,
  // the two numbers would be swapped.
  EXPECT_EQ(cchild->GetComponent<Cook>()->served, 1);
  EXPECT_EQ(b->served, 0);
}

}  // namespace
}  // namespace hd
