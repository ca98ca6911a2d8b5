#include "hub/Fan.h"

#include "core/PrefsStore.h"
#include "core/SceneObject.h"
#include "core/Tween.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "rewards/CollectablesManager.h"
#include "rewards/CurrencyManager.h"

namespace hd {

HD_COMPONENT(Fan, Behaviour) {
  type.Field("statueTransform", &Fan::statueTransform).Field("player", &Fan::player);
}

void Fan::OnEnable() {
  SceneObject& self = *object();
  if (const SceneObject* statue = statueTransform.Get()) {
    Vec3 toStatue = statue->position() - self.position();
    toStatue.y = 0;
    const Vec3 along = toStatue.Normalized();
    if (along != Vec3::Zero()) self.SetRotation(Quat::LookRotation(along, Vec3::Up()));
  }

  if (!restScaleTaken_) {
    restScale_ = self.localScale();
    restScaleTaken_ = true;
  }
  self.SetLocalScale(Vec3::Zero());
  if (Tweens* tweens = world().Get<Tweens>())
    tweens->Scale(&self, restScale_, kGrowDuration, Ease::OutElastic);
  else
    self.SetLocalScale(restScale_);  // no tweening service: the fan is simply there

  StartSequence(GenerateGold());
}

TimedSequence Fan::GenerateGold() {
  co_await WaitSeconds(world().random().Range(kPayDelayMin, kPayDelayMax));
  SceneObject& self = *object();
  if (CollectablesManager* collectables = CollectablesManager::instance.Get()) {
    // Scene data may leave the fan's player empty: the coin then flies where
    // every other coin of the level flies, to the collectables' machine.
    SceneObject* target = player ? player.Get() : collectables->playerTransform.Get();
    collectables->SpawnCollectables(self.position(), target, 0, 1, CollectableType::Gold);
  }
  if (CurrencyManager* ledger = CurrencyManager::Instance.Get()) ledger->AddCurrency("Cash", 1, false);
  // Nothing reads this key; it marks the fan as having paid.
  world().prefs().Set(self.name, 1);
}

}  // namespace hd
