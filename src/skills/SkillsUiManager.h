#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class SkillButton;

// Refreshes the skill buttons. The inventory must exist before this is
// created: the buttons are refreshed once at once (showing "0" until the
// shop restores the stored skills).
class SkillsUiManager : public Behaviour {
 public:
  std::vector<Ref<SkillButton>> skillButtons;  // in refresh order

  void UpdateData();

  void Awake() override;
};

}  // namespace hd
