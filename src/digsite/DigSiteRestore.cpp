// The dig site's side of the level restore (shell/ILevelRestorable.h):
// installed when the program starts, for every level scene's save manager.
#include "core/Log.h"
#include "core/World.h"
#include "digsite/Tile.h"
#include "energy/PlayerData.h"
#include "shell/ILevelRestorable.h"

namespace hd {
namespace {

class DigSiteRestore final : public ILevelRestorable {
 public:
  void RestorePlayerData(World& world, const StoredPlayerData& stored) override {
    PlayerData* data = world.FindFirst<PlayerData>();
    if (!data) {
      // The tiles and gates are still restored: only the machine values wait.
      Log::Warning("Level restore: the scene has no PlayerData; the machine's energy and power are not restored");
      return;
    }
    if (stored.diggingPower) data->DiggingPower = static_cast<float>(*stored.diggingPower);
    if (stored.machineFuelCapacity) data->MachineEnergyCapacity = static_cast<float>(*stored.machineFuelCapacity);
    if (stored.machineFuelBar) data->SetMachineEnergy(static_cast<float>(*stored.machineFuelBar));
  }

  void InstantiateHiddenObject(Behaviour& tile) override {
    if (auto* t = dynamic_cast<Tile*>(&tile)) t->InstantiateHiddenObject();
  }
};

DigSiteRestore restore;
[[maybe_unused]] const bool installed = (ILevelRestorable::installed = &restore, true);

}  // namespace
}  // namespace hd
