// The UI kinds as scene files see them: registered names and fields, and a
// button whose click is bound in scene data, copied from a template.
#include <gtest/gtest.h>

#include "core/GameEvent.h"
#include "core/UiButton.h"
#include "core/UiImage.h"
#include "platform/ui/UiTestScene.h"

namespace hd {
namespace {

// Counts the calls that reach it through a scene binding. The click test puts it on an object of
// its own, apart from the button, so a lost click and a doubled one both show in the number.
struct Finisher : Behaviour {
  int finished = 0;
  void FinishLevel() { ++finished; }
};
// The binding below finds its target by these strings, so the type and the method must both be
// registered for Find and FindMethod to return them.
HD_COMPONENT(Finisher, Behaviour) { type.Method("FinishLevel", &Finisher::FinishLevel); }

TEST(UiSceneDataTest, KindsAreRegisteredWithTheirFieldsAndTheirBases) {
  const struct {
    const char* type;
    const char* field;
    ValueKind kind;
  } cases[] = {
      {"UiCanvas", "referenceResolution", ValueKind::Vec2}, {"UiCanvas", "scaleMode", ValueKind::Enum},
      {"RectTransform", "anchorMin", ValueKind::Vec2},     {"UiImage", "color", ValueKind::Color},
      {"UiImage", "fillDirection", ValueKind::Enum},       {"TextLabel", "text", ValueKind::String},
      {"TextLabel", "raycastTarget", ValueKind::Bool},     {"UiButton", "OnClick", ValueKind::Event},
      {"UiPanel", "showDuration", ValueKind::Float},       {"UiPanelGroup", "hideDuration", ValueKind::Float},
      {"UiPanelGroup", "panels", ValueKind::List},         {"UiAnimation", "pulseScale", ValueKind::Float},
  };
  for (const auto& c : cases) {
    const ComponentType* t = TypeRegistry::Get().Find(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    ASSERT_TRUE(t->create) << c.type;
    const FieldInfo* f = t->FindField(c.field);
    ASSERT_NE(f, nullptr) << c.type << "." << c.field;
    EXPECT_EQ(f->type()->kind, c.kind) << c.type << "." << c.field;
  }
  // A failed assertion in the loop leaves the test, so both types are known to exist here and the
  // results of Find can be used unchecked.
  EXPECT_NE(TypeRegistry::Get().Find("UiPanelGroup")->FindMethod("Show"), nullptr);
  EXPECT_NE(TypeRegistry::Get().Find("UiButton")->FindMethod("SetInteractable"), nullptr);
}

TEST(UiSceneDataTest, ClickReachesAMethodBoundInSceneDataAlsoOnACopy) {
  UiTestScene scene;
  auto* finisher = scene.world.CreateObject("LevelManager")->AddComponent<Finisher>();
  RectTransform* rt = scene.AddBox("next level", nullptr, {100, 100}, {200, 100});
  rt->object()->AddComponent<UiImage>();
  auto* button = rt->object()->AddComponent<UiButton>();
  button->OnClick.sceneBindings.push_back(
      {finisher, TypeRegistry::Get().Find("Finisher")->FindMethod("FinishLevel"), {}, false});
  scene.Tap({150, 150});
  EXPECT_EQ(finisher->finished, 1);

  // The finisher lies outside the copied object, so the copy's binding has to keep pointing at
  // this same one. Moving the copy to {500, 500} takes it clear of the 200 x 100 original, so the
  // second tap can only count through the copy: 1 becomes 2, while a lost binding would leave 1.
  SceneObject* copy = scene.world.Instantiate(*rt->object(), scene.canvas->object());
  copy->GetComponent<RectTransform>()->anchoredPosition = {500, 500};
  scene.Tap({550, 550});
  EXPECT_EQ(finisher->finished, 2);
}

}  // namespace
}  // namespace hd
