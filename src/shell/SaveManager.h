#pragma once
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

// The save store of one level scene: the save operations for the machine,
// the upgrades, the museum and the level's own progress, and the two
// registries that number every tile and gate of the level. When the level
// ends it deletes that level's own keys. When its scene starts it restores
// what the level had already recorded (ILevelRestorable.h).
class SaveManager : public Behaviour {
 public:
  // The save manager of the current level scene; the newest one wins.
  static inline Ref<SaveManager> instance;

  // Every diggable tile and every gate of the level, each once. A stored
  // state is matched back to its object by position alone, so a level's
  // order must stay the same from one version of the game to the next.
  // The entries are the levels' Tile and Gate behaviours.
  std::vector<Ref<Behaviour>> tiles;
  std::vector<Ref<Behaviour>> gates;

  // Each writes one key and flushes the store. Once the level has ended the
  // level's own keys (tiles, gates, the museum, the machine's energy and
  // power) are no longer written: the finished level still runs through the
  // level-end wait and the load, and what it wrote then would carry into
  // the next level.
  void SaveDestroyedTile(const Behaviour* tile, int tileState);
  void SaveDestroyedDestrcutable(const Behaviour* destructable, int destructableState);
  void SaveStatue(int progression);
  void SaveMachineFuelCapacity(int value);
  void SaveMachineFuelBar(int value);
  void SaveDiggingPower(int value);
  void SavePowerLevel(int value);
  void SaveCapacityLevel(int value);

  // True from the end of the level on, until the next level's scene brings
  // its own save manager.
  bool LevelEnded() const { return levelEnded_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ResetLevelData(bool won);
  // The level restore, in this order when the scene starts.
  void LoadPlayerData();
  void LoadTiles();
  void LoadDestructables();
  void Subscribe();
  void Unsubscribe();
  void Write(std::string_view key, int value);

  // A per-level write, dropped once the level has ended.
  void WriteLevelKey(std::string_view key, int value);

  bool started_ = false;
  bool levelEnded_ = false;
};

}  // namespace hd
