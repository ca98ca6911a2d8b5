/*
 * Gives a UI graphic its rectangle on screen and its colour faded by panels.
 */
#include "core/UiGraphic.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/UiPanel.h"

namespace hd {

RectTransform* UiGraphic::rectTransform() const { return GetComponent<RectTransform>(); }

ScreenRect UiGraphic::GetScreenRect() const { return RectTransform::FrameOf(*object()).ScreenRectangle(); }

// The walk starts at the graphic's own object: alpha 0.8 under two panels at 0.5 each comes out at
// 0.2.
ColorRGBA UiGraphic::EffectiveColor() const {
  ColorRGBA c = color;
  for (const SceneObject* o = object(); o; o = o->parent())
    if (const UiPanel* p = o->GetComponent<UiPanel>()) c.a *= p->Alpha();
  return c;
}

HD_COMPONENT(UiGraphic, Component) {
  type.OnePerObject();
  type.Field("color", &UiGraphic::color).Field("raycastTarget", &UiGraphic::raycastTarget);
}

}  // namespace hd
