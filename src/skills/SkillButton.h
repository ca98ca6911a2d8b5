#pragma once
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "skills/InventoryItem.h"

namespace hd {

class TextLabel;
class UiPanel;

// Shows how many uses of one skill are held and fires the skill when pressed
// (Perform is bound to the button's click in scene data).
class SkillButton : public Behaviour {
 public:
  InventoryItem inventoryItem;  // scene data; only its data is read: the button's skill
  std::shared_ptr<InventoryItem> _itemInInventory;  // the inventory's item as last seen
  Ref<TextLabel> skillStackSize;
  Ref<UiPanel> skillsButton;  // its visibility flips when the skill fires

  void ApplyData();
  // Spends one use, stores the count left and asks the dispatcher to start
  // the skill; does nothing with no use left or while a skill runs.
  void Perform();

  // The switched-on buttons of every world, kept as they switch on and off:
  // a skill pick-up finds its buttons without a walk over the scene.
  static const std::vector<Ref<SkillButton>>& Live();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hd
