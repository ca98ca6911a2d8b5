#pragma once
#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class SceneObject;

// The templates of the pick-ups that tiles hide, one per kind; each carries
// a Pickable. One per level scene.
class TilesManager : public Behaviour {
 public:
  static inline Ref<TilesManager> instace;  // the newest one

  Ref<SceneObject> bonePrefab;
  Ref<SceneObject> radarPrefab;
  Ref<SceneObject> bombPrefab;
  Ref<SceneObject> digSpeedPrefab;

  void Awake() override;
};

}  // namespace hd
