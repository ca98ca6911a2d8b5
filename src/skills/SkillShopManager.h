#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class InventorySkillData;
class SkillsUiManager;

// Rebuilds the owned skills from the save store when its scene starts and
// refreshes the skill buttons whenever the inventory changes.
class SkillShopManager : public Behaviour {
 public:
  Ref<SkillsUiManager> skillsUiManager;
  std::vector<Ref<InventorySkillData>> inventorySkills;  // restored in list order

  // The most uses restored for one skill. Play never gets near it (one use
  // costs 5 gems or more, and a gem tile pays 5); it bounds the work a
  // damaged or edited save can ask of a level load, one Add per use.
  static constexpr int kMaxRestoredUses = 999;

  // Adds the skill as many times as the store holds under its id (none for
  // 0 or less, or when the key is absent), at most kMaxRestoredUses; a count
  // outside 0..kMaxRestoredUses is logged.
  static void LoadPurchasedSkills(InventorySkillData* skillData);
  void OnInventoryUpdated();

  void Start() override;
  void OnDestroy() override;
};

}  // namespace hd
