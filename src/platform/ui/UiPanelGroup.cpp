/*
 * Passes a show or hide of one panel on to the panels listed with it, after the group's own panel
 * has acted.
 */
#include "core/UiPanelGroup.h"

#include "core/TypeRegistry.h"

namespace hd {

template <class F>
void UiPanelGroup::ForEachMember(F&& f) {
  // A call that comes back into this group while it is forwarding stops here, so groups listing
  // each other cannot go round for ever.
  if (forwarding_) return;
  forwarding_ = true;
  // By index: a member's hooks may change the list.
  for (size_t i = 0; i < panels.size(); ++i)
    if (UiPanel* p = panels[i].Get(); p && p != this) f(*p);
  forwarding_ = false;
}

void UiPanelGroup::Show() {
  UiPanel::Show();
  ForEachMember([](UiPanel& p) { p.Show(); });
}

void UiPanelGroup::Hide() {
  UiPanel::Hide();
  ForEachMember([](UiPanel& p) { p.Hide(); });
}

void UiPanelGroup::ShowImmediate() {
  UiPanel::ShowImmediate();
  ForEachMember([](UiPanel& p) { p.ShowImmediate(); });
}

void UiPanelGroup::HideImmediate() {
  UiPanel::HideImmediate();
  ForEachMember([](UiPanel& p) { p.HideImmediate(); });
}

HD_COMPONENT(UiPanelGroup, UiPanel) { type.Field("panels", &UiPanelGroup::panels); }

}  // namespace hd
