#pragma once
#include "core/Ref.h"
#include "rewards/Pickable.h"

namespace hd {

class InventorySkillData;
class LookAtTarget;

// A one-use skill lying on the dig site: picking it adds one use to the
// inventory and stores the new count. Its icon faces the player's camera.
//
// It lives with the skills rather than with the other pick-ups because it
// reaches the inventory, and the skills already build on the rewards.
class PickableSkill : public Pickable {
 public:
  Ref<InventorySkillData> data;
  Ref<LookAtTarget> lookAtTarget;  // on the pickable's icon

  void Pick() override;

  // Aims the icon at the object tagged "PlayerCam"; with none in the scene
  // the icon keeps the target it had.
  void OnEnable() override;
};

}  // namespace hd
