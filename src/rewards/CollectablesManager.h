#pragma once
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Curve.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "rewards/CollectableAnimator.h"
#include "rewards/CollectableBurst.h"
#include "rewards/CollectableType.h"
#include "rewards/PoolManager.h"

namespace hd {

class SceneObject;

// Places bursts of pooled 3D collectables around a point and launches them
// one after another toward a target. Purely a picture: callers credit the
// ledger themselves. The pool is the PoolManager on this manager's object.
class CollectablesManager : public Behaviour {
 public:
  Ref<SceneObject> GemPrefab;
  Ref<SceneObject> GoldPrefab;
  Ref<SceneObject> BonePrefab;
  float spawnDelay = 0;          // seconds between two launches of a burst
  float defaultSpawnRadius = 0;  // spread of the position overload
  Ref<SceneObject> playerTransform;  // target of the position overload
  Ref<SceneObject> targetTransform;  // target of the latest burst
  static inline Ref<CollectablesManager> instance;  // the newest manager
  Curve yCurve;         // arc height, in units of the drawn height
  Curve xCurve;         // progress from start (0) to target (1)
  Curve sizeCurve;      // scale on every axis
  Curve rotationCurve;  // spin, in units of 270 degrees
  Curve easing;         // elapsed fraction to the t the four above are read at
  Vec2 duration;          // range of a flight's duration, seconds
  Vec2 heightMultiplier;  // range of a flight's arc height
  // The latest burst, for anyone looking: its pieces, next index and
  // spread. Every burst launches from its own copy (CollectableBurst).
  std::vector<Ref<CollectableAnimator>> collectableAnimators;
  Ref<PoolManager> collecatablesPoolManager;
  int32_t currentIndex = 0;
  float spawnRadius = 0;

  void SpawnCollectables(const Vec3& position, int32_t amount, CollectableType collectableType);
  void SpawnCollectables(const Vec3& startPosition, SceneObject* targetPosition, float _spawnRadius,
                         int32_t amount, CollectableType collectableType);

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  // The bursts whose launch chain is still running, oldest first.
  const std::vector<CollectableBurst>& LaunchingBursts() const { return launching_; }

 private:
  void OutGems(int32_t amount, CollectableType collectableType);
  // False for a type without a template: no burst is placed.
  bool PrepareCollectables(int32_t amount, CollectableType collectableType);
  std::vector<Ref<CollectableAnimator>> GetCollectableList(int32_t amount,
                                                           const std::vector<Ref<CollectableAnimator>>& collectables,
                                                           const SceneObject& collectableObject);
  // The launch chain of one burst, by its serial.
  TimedSequence C_Out(uint64_t burst);
  CollectableBurst* FindBurst(uint64_t serial);
  void EndBurst(uint64_t serial);

  std::vector<CollectableBurst> launching_;
  uint64_t bursts_ = 0;  // bursts started so far
};

}  // namespace hd
