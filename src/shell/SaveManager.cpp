/*
 * Restores a level's recorded state when its scene starts, writes changes as they happen and
 * deletes the level's own keys when it ends. Tiles and gates are tied to their keys by list
 * position, which saving, loading and deleting must all count the same way. LevelManager's
 * OnLevelEnd runs ResetLevelData, and from then on the per-level savers drop their writes. The
 * fuel capacity and the two upgrade levels skip that check and are not deleted, so they carry over
 * from level to level.
 */
#include "shell/SaveManager.h"

#include <optional>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "shell/ILevelRestorable.h"
#include "shell/LevelManager.h"
#include "shell/PlayerPrefKeys.h"

namespace hd {
namespace {

// From the front, the first match; -1 when the object is not listed.
int PositionIn(const std::vector<Ref<Behaviour>>& registry, const Behaviour* item) {
  // A null item matches nothing, not even an empty slot in the list.
  for (size_t i = 0; i < registry.size(); ++i)
    if (item && registry[i].Get() == item) return static_cast<int>(i);
  return -1;
}

}  // namespace

HD_COMPONENT(SaveManager, Behaviour) {
  type.Field("tiles", &SaveManager::tiles)
      .Field("gates", &SaveManager::gates)
      .Method("SaveStatue", &SaveManager::SaveStatue);
}

void SaveManager::Awake() { instance = this; }

void SaveManager::Start() {
  started_ = true;
  Subscribe();
  // The save manager comes before the machine data in a level scene (the
  // machine data saves through it when it wakes), so this restore runs
  // before the machine data's own start: a machine restored drained keeps
  // the low-battery panel and the guidance that start gives it.
  LoadPlayerData();
  LoadTiles();
  if (!gates.empty()) LoadDestructables();
}

// An enable before Start does nothing, because Start subscribes by itself; a later one restores
// the subscription that OnDisable took away.
void SaveManager::OnEnable() {
  if (started_) Subscribe();
}

void SaveManager::OnDisable() { Unsubscribe(); }

void SaveManager::Subscribe() {
  if (LevelManager* lm = LevelManager::Instance.Get()) {
    // Removing first keeps a single subscription however often this runs: after Start, an enable
    // could otherwise add a second one and the reset would run twice.
    lm->OnLevelEnd.Remove(this, &SaveManager::ResetLevelData);
    lm->OnLevelEnd.Add(this, &SaveManager::ResetLevelData);
  }
}

void SaveManager::Unsubscribe() {
  if (LevelManager* lm = LevelManager::Instance.Get()) lm->OnLevelEnd.Remove(this, &SaveManager::ResetLevelData);
}

// Asks for a flush with each value, so progress does not wait for some later save.
void SaveManager::Write(std::string_view key, int value) {
  PrefsStore& prefs = world().prefs();
  prefs.Set(key, value);
  prefs.Flush();
}

void SaveManager::WriteLevelKey(std::string_view key, int value) {
  if (!levelEnded_) Write(key, value);
}

void SaveManager::SaveDestroyedTile(const Behaviour* tile, int tileState) {
  // Checked up front, so a tile dug after the end causes neither a search nor a warning.
  if (levelEnded_) return;
  // The position becomes the key's number: the third tile in the list has n = 2 and is saved as
  // TILE_2.
  const int n = PositionIn(tiles, tile);
  if (n < 0) Log::Warning("SaveManager: a tile that is not in the tile list was saved; it will not be restored");
  Write(PlayerPrefKeys::Indexed(PlayerPrefKeys::tilePrefix, n), tileState);
}

void SaveManager::SaveDestroyedDestrcutable(const Behaviour* destructable, int destructableState) {
  if (levelEnded_) return;
  const int n = PositionIn(gates, destructable);
  if (n < 0) Log::Warning("SaveManager: a gate that is not in the gate list was saved; it will not be restored");
  Write(PlayerPrefKeys::Indexed(PlayerPrefKeys::destructablePrefix, n), destructableState);
}

void SaveManager::SaveStatue(int progression) { WriteLevelKey(PlayerPrefKeys::StatueProgression, progression); }
void SaveManager::SaveMachineFuelCapacity(int value) { Write(PlayerPrefKeys::MachineFuelCapacity, value); }
void SaveManager::SaveMachineFuelBar(int value) { WriteLevelKey(PlayerPrefKeys::MachineFuelBar, value); }
void SaveManager::SaveDiggingPower(int value) { WriteLevelKey(PlayerPrefKeys::DiggingPower, value); }
void SaveManager::SavePowerLevel(int value) { Write(PlayerPrefKeys::CurrentPowerLevel, value); }
void SaveManager::SaveCapacityLevel(int value) { Write(PlayerPrefKeys::CurrentCapacityLevel, value); }

void SaveManager::LoadPlayerData() {
  const PrefsStore& prefs = world().prefs();
  // Keeps a missing key apart from a stored 0: a machine drained to 0 must not look like one that
  // was never saved.
  auto stored = [&prefs](std::string_view key) -> std::optional<int32_t> {
    if (!prefs.Has(key)) return std::nullopt;
    return prefs.Get(key, 0);
  };
  StoredPlayerData values;
  values.diggingPower = stored(PlayerPrefKeys::DiggingPower);
  values.machineFuelCapacity = stored(PlayerPrefKeys::MachineFuelCapacity);
  values.machineFuelBar = stored(PlayerPrefKeys::MachineFuelBar);
  // Without installed level content the values just read go nowhere and the scene keeps its own.
  if (ILevelRestorable* content = ILevelRestorable::installed) content->RestorePlayerData(world(), values);
}

void SaveManager::LoadTiles() {
  const PrefsStore& prefs = world().prefs();
  ILevelRestorable* content = ILevelRestorable::installed;
  // A gap still uses up its number, so the tiles behind it keep their keys: with slot 1 empty,
  // slot 2 is still read from TILE_2.
  for (size_t n = 0; n < tiles.size(); ++n) {
    Behaviour* tile = tiles[n].Get();
    if (!tile) continue;  // a gap in the registry: nothing to restore
    // A missing key reads as 0, so in a level with nothing recorded each tile counts as intact.
    const int state = prefs.Get(PlayerPrefKeys::Indexed(PlayerPrefKeys::tilePrefix, static_cast<int>(n)), 0);
    switch (state) {
      case 0:  // intact: it gets its hidden pick-up
        if (content) content->InstantiateHiddenObject(*tile);
        break;
      case 1:  // dug away: its uncovered pick-up waits where it stood
        tile->object()->SetActive(false);
        if (content) content->InstantiateHiddenObject(*tile);
        break;
      case 2:  // dug away and its pick-up collected
        tile->object()->SetActive(false);
        break;
      default:  // not a state of ours: left alone
        break;
    }
  }
}

void SaveManager::LoadDestructables() {
  const PrefsStore& prefs = world().prefs();
  for (size_t n = 0; n < gates.size(); ++n) {
    Behaviour* gate = gates[n].Get();
    // Any state other than 1, a missing key included, leaves the gate as the scene has it.
    if (gate && prefs.Get(PlayerPrefKeys::Indexed(PlayerPrefKeys::destructablePrefix, static_cast<int>(n)), 0) == 1)
      gate->object()->SetActive(false);
  }
}

void SaveManager::ResetLevelData(bool /*won*/) {
  // Set before the deletions, so a saver called later, even by another listener of the same event,
  // cannot bring a deleted key back.
  levelEnded_ = true;
  PrefsStore& prefs = world().prefs();
  prefs.Delete(PlayerPrefKeys::StatueProgression);
  prefs.Delete(PlayerPrefKeys::MachineFuelBar);
  prefs.Delete(PlayerPrefKeys::DiggingPower);
  // Goes by slot without looking at the reference, so the key of a tile whose object is already
  // gone is deleted too.
  for (size_t n = 0; n < tiles.size(); ++n)
    prefs.Delete(PlayerPrefKeys::Indexed(PlayerPrefKeys::tilePrefix, static_cast<int>(n)));
  for (size_t n = 0; n < gates.size(); ++n)
    prefs.Delete(PlayerPrefKeys::Indexed(PlayerPrefKeys::destructablePrefix, static_cast<int>(n)));
  // When FinishLevel raised the event, this falls within its batch, and the deletions reach the
  // save along with the next level's counters.
  prefs.Flush();
}

}  // namespace hd
