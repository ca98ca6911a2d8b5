#include "rewards/PickableBone.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "rewards/CollectableType.h"
#include "rewards/CollectablesManager.h"
#include "rewards/CurrencyManager.h"

namespace hd {

HD_COMPONENT(PickableBone, Pickable) { type.Field("bones", &PickableBone::bones); }

void PickableBone::OnEnable() {
  for (const Ref<SceneObject>& bone : bones)
    if (SceneObject* o = bone.Get()) o->SetActive(false);
  if (bones.empty()) return;
  const int chosen = world().random().Range(0, static_cast<int>(bones.size()) - 1);
  if (SceneObject* o = bones[static_cast<size_t>(chosen)].Get()) o->SetActive(true);
}

void PickableBone::Pick() {
  if (!CanBePicked()) return;
  CurrencyManager* currencies = CurrencyManager::Instance.Get();
  // Picked, the bone would be gone for good (its tile saves that) and never
  // credited: it stays where it is instead.
  if (!currencies) {
    Log::Warning("PickableBone: no currency ledger in the scene; the bone stays");
    return;
  }
  // The tile saves that its bone is gone when the pick event is raised, and
  // flushes; held to the end of the pick, that flush carries the bone too,
  // so a crash cannot keep the one and lose the other.
  PrefsStore::Batch pick(world().prefs());
  Pickable::Pick();
  // The burst is only a picture; the bone is credited at once.
  if (CollectablesManager* collectables = CollectablesManager::instance.Get())
    collectables->SpawnCollectables(object()->position(), 5, CollectableType::Bone);
  currencies->AddCurrency("Bone", 1, true);
  object()->SetActive(false);
}

}  // namespace hd
