#pragma once
#include <vector>

#include "core/Ref.h"
#include "core/UiPanel.h"

namespace hd {

// A panel that shows and hides a set of other panels with itself (a loading
// screen made of a backdrop, a bar and a caption). Each member keeps its own
// animation settings. Visible is the group's own flag.
class UiPanelGroup : public UiPanel {
 public:
  std::vector<Ref<UiPanel>> panels;

  void Show() override;
  void Hide() override;
  void ShowImmediate() override;
  void HideImmediate() override;

 private:
  template <class F>
  void ForEachMember(F&& f);
  bool forwarding_ = false;  // a group listed inside its own members is visited once
};

}  // namespace hd
