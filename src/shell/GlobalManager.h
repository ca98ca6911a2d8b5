#pragma once
#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class World;

// The root of the persistent group: what must outlive every level (the level
// cycle with its loading screen, the settings) is made once at start-up from
// the resource "GlobalManager" and survives every scene load.
class GlobalManager : public Behaviour {
 public:
  static inline Ref<GlobalManager> Instance;

  void Awake() override;

 private:
  friend struct GlobalManagerStartup;
  // Run once by the start-up hook, before the first scene loads.
  static void SpawnGlobalManager(World& world);
};

}  // namespace hd
