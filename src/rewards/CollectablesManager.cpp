/*
 * Places a burst of pooled pieces around a point and sends them off one by one, spawnDelay seconds
 * apart. SpawnCollectables keeps the target and spread in fields and moves the manager's own
 * object to the start point; the piece list is then built from those fields, and OutGems copies
 * the result into a burst with its own serial. Each burst has one C_Out sequence, which finds it
 * again by serial after a wait, because other bursts may have been added or removed meanwhile.
 */
#include "rewards/CollectablesManager.h"

#include <algorithm>

#include "core/Random.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(CollectablesManager, Behaviour) {
  type.Field("GemPrefab", &CollectablesManager::GemPrefab)
      .Field("GoldPrefab", &CollectablesManager::GoldPrefab)
      .Field("BonePrefab", &CollectablesManager::BonePrefab)
      .Field("spawnDelay", &CollectablesManager::spawnDelay)
      .Field("defaultSpawnRadius", &CollectablesManager::defaultSpawnRadius)
      .Field("playerTransform", &CollectablesManager::playerTransform)
      .Field("yCurve", &CollectablesManager::yCurve)
      .Field("xCurve", &CollectablesManager::xCurve)
      .Field("sizeCurve", &CollectablesManager::sizeCurve)
      .Field("rotationCurve", &CollectablesManager::rotationCurve)
      .Field("easing", &CollectablesManager::easing)
      .Field("duration", &CollectablesManager::duration)
      .Field("heightMultiplier", &CollectablesManager::heightMultiplier);
}

void CollectablesManager::Awake() { instance = this; }

void CollectablesManager::Start() { collecatablesPoolManager = object()->GetComponent<PoolManager>(); }

void CollectablesManager::OnDisable() {
  // Switching off ends every launch chain; pieces still waiting for their
  // launch go back to the pool rather than stand where they were placed.
  for (const CollectableBurst& burst : launching_) {
    // While a chain waits, currentIndex still names the piece it has just launched, hence the
    // IsFlying test. With five pieces and index 2, pieces 2 to 4 are visited; piece 2 is left
    // alone if it is still in flight, and 3 and 4 are switched off.
    for (size_t i = static_cast<size_t>(std::max(burst.currentIndex, 0)); i < burst.collectableAnimators.size(); ++i) {
      CollectableAnimator* piece = burst.collectableAnimators[i].Get();
      if (piece && !piece->IsFlying()) piece->object()->SetActive(false);
    }
  }
  launching_.clear();
}

void CollectablesManager::SpawnCollectables(const Vec3& position, int32_t amount, CollectableType collectableType) {
  SpawnCollectables(position, playerTransform.Get(), defaultSpawnRadius, amount, collectableType);
}

void CollectablesManager::SpawnCollectables(const Vec3& startPosition, SceneObject* targetPosition, float _spawnRadius,
                                            int32_t amount, CollectableType collectableType) {
  // A switched-off manager could not launch what it placed: the pieces
  // would stay switched on and never be free again.
  if (!isActiveAndEnabled()) return;
  targetTransform = targetPosition;
  // GetCollectableList takes this object's position as the centre of the spread, so the move must
  // come before OutGems.
  object()->SetPosition(startPosition);
  spawnRadius = _spawnRadius;
  OutGems(amount, collectableType);
}

void CollectablesManager::OutGems(int32_t amount, CollectableType collectableType) {
  if (!PrepareCollectables(amount, collectableType)) return;
  currentIndex = 0;
  CollectableBurst burst;
  burst.collectableAnimators = collectableAnimators;
  burst.targetTransform = targetTransform;
  burst.spawnRadius = spawnRadius;
  burst.serial = ++bursts_;
  // The burst has to be in the list before its chain starts, since C_Out ends as soon as it cannot
  // find its serial.
  launching_.push_back(std::move(burst));
  StartSequence(C_Out(bursts_));
}

bool CollectablesManager::PrepareCollectables(int32_t amount, CollectableType collectableType) {
  const SceneObject* collectableObject = nullptr;
  switch (collectableType) {
    case CollectableType::Gold: collectableObject = GoldPrefab.Get(); break;
    case CollectableType::Gem: collectableObject = GemPrefab.Get(); break;
    case CollectableType::Bone: collectableObject = BonePrefab.Get(); break;
    default: break;
  }
  // An unknown type keeps the current list and places no burst (launching
  // that list again would send landed pieces off a second time).
  if (!collectableObject) return false;
  // The old list is replaced even when no piece could be had. That still counts as a burst, an
  // empty one, which C_Out removes at its first check.
  collectableAnimators = GetCollectableList(amount, collectableAnimators, *collectableObject);
  return true;
}

std::vector<Ref<CollectableAnimator>> CollectablesManager::GetCollectableList(
    int32_t amount, const std::vector<Ref<CollectableAnimator>>& /*collectables*/, const SceneObject& collectableObject) {
  std::vector<Ref<CollectableAnimator>> list;
  if (!collecatablesPoolManager) collecatablesPoolManager = object()->GetComponent<PoolManager>();  // before Start
  PoolManager* pool = collecatablesPoolManager.Get();
  if (!pool || amount < 1) return list;
  list.reserve(static_cast<size_t>(amount));
  Random& random = world().random();
  const Vec3 m = object()->position();
  const float r = spawnRadius;
  for (int32_t i = 0; i < amount; ++i) {
    SceneObject* piece = pool->Instantiate(collectableObject.tag);
    if (!piece) continue;  // no free copy and no expansion: left out
    CollectableAnimator* animator = piece->GetComponent<CollectableAnimator>();
    if (!animator) {
      piece->SetActive(false);  // not a collectable: give it back untouched
      continue;
    }
    // x and z come from separate draws, so the spread fills a square.
    const Vec2 d1 = random.InsideUnitCircle().Normalized();
    const Vec2 d2 = random.InsideUnitCircle().Normalized();
    // Each offset lies between -r and r, and the height stays the centre's. With r = 2, d1 = (0.6,
    // 0.8) and d2 = (0.8, -0.6), the piece stands at x + 1.2 and z - 1.2.
    const Vec3 placed{m.x + r * d1.x, m.y, m.z + r * d2.y};
    piece->SetPosition(placed);
    animator->manager = this;
    animator->startPos = placed;
    animator->targetPos = targetTransform;
    list.emplace_back(animator);
  }
  return list;
}

CollectableBurst* CollectablesManager::FindBurst(uint64_t serial) {
  for (CollectableBurst& burst : launching_)
    if (burst.serial == serial) return &burst;
  return nullptr;
}

void CollectablesManager::EndBurst(uint64_t serial) {
  std::erase_if(launching_, [serial](const CollectableBurst& b) { return b.serial == serial; });
}

TimedSequence CollectablesManager::C_Out(uint64_t burst) {
  for (;;) {
    CollectableBurst* b = FindBurst(burst);
    if (!b) co_return;
    // Reached one spawnDelay after the last launch, or at once for an empty burst.
    if (b->currentIndex >= static_cast<int32_t>(b->collectableAnimators.size())) {
      EndBurst(burst);
      co_return;
    }
    if (CollectableAnimator* piece = b->collectableAnimators[static_cast<size_t>(b->currentIndex)].Get()) {
      piece->object()->SetActive(true);
      piece->Move();
    }
    co_await WaitSeconds(spawnDelay);
    // The pointer from before the wait may be stale: a new burst can reallocate the vector and an
    // ended one shifts its elements. Finding nothing means OnDisable cleared the list, so the
    // chain stops.
    if (!(b = FindBurst(burst))) co_return;
    ++b->currentIndex;
    if (burst == bursts_) currentIndex = b->currentIndex;  // the fields describe the latest burst
  }
}

}  // namespace hd
