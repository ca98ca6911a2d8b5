#include "skills/PickableSkill.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "rewards/LookAtTarget.h"
#include "skills/InventorySkillData.h"
#include "skills/InventorySystem.h"

namespace hd {

HD_COMPONENT(PickableSkill, Pickable) {
  type.Field("data", &PickableSkill::data).Field("lookAtTarget", &PickableSkill::lookAtTarget);
}

void PickableSkill::OnEnable() {
  LookAtTarget* look = lookAtTarget.Get();
  if (!look) return;
  if (SceneObject* cam = world().FindWithTag("PlayerCam")) look->target = cam;
}

void PickableSkill::Pick() {
  if (!CanBePicked()) return;
  InventorySkillData* skill = data.Get();
  InventorySystem* inventory = InventorySystem::instance.Get();
  // Picked, it would be gone for good (its tile saves that) with nothing
  // granted: it stays where it is instead.
  if (!skill || !inventory) {
    Log::Warning("PickableSkill: no skill data or no skill inventory; the pick-up stays");
    return;
  }
  PrefsStore& prefs = world().prefs();
  // One flush for the tile's "picked" and the new count, as for a bone: a
  // crash between two would lose the skill for good.
  PrefsStore::Batch pick(prefs);
  Pickable::Pick();
  inventory->Add(skill);
  const std::shared_ptr<InventoryItem> item = inventory->Get(skill);
  prefs.Set(skill->id, item ? item->stackSize : 1);
  prefs.Flush();
  object()->SetActive(false);
}

}  // namespace hd
