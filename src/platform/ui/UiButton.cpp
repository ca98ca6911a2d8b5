/*
 * Raises a button's click event only while the button can be used, judged afresh at each click.
 */
#include "core/UiButton.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/UiPanel.h"

namespace hd {

bool UiButton::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Starts at the button's own object, so a panel there counts too; one that isn't visible blocks
  // everything beneath it.
  for (const SceneObject* o = object(); o; o = o->parent())
    if (const UiPanel* p = o->GetComponent<UiPanel>(); p && !p->Visible()) return false;
  return true;
}

void UiButton::Click() {
  if (IsInteractable()) OnClick.Raise();
}

HD_COMPONENT(UiButton, Component) {
  type.Field("interactable", &UiButton::interactable)
      .Field("OnClick", &UiButton::OnClick)
      .Method("Click", &UiButton::Click)
      .Method("SetInteractable", &UiButton::SetInteractable);
}

}  // namespace hd
