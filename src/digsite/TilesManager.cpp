/*
 * Registers the pick-up templates as named fields and publishes the manager when it wakes, a later
 * one replacing an earlier.
 */
#include "digsite/TilesManager.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(TilesManager, Behaviour) {
  type.Field("bonePrefab", &TilesManager::bonePrefab)
      .Field("radarPrefab", &TilesManager::radarPrefab)
      .Field("bombPrefab", &TilesManager::bombPrefab)
      .Field("digSpeedPrefab", &TilesManager::digSpeedPrefab);
}

void TilesManager::Awake() { instace = this; }

}  // namespace hd
