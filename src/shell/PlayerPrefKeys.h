/*
 * Gives the save store's keys as compile-time constants and builds the numbered keys for tiles and
 * gates. The fixed keys are views of string literals, so they need no allocation and stay valid
 * for the whole run, while Indexed returns a string that the caller owns.
 */
#pragma once
#include <string>
#include <string_view>

namespace hd {

// Every fixed key of the save store. Nothing else spells these strings out:
// they are the saved format, so they never change.
class PlayerPrefKeys {
 public:
  // There is nothing but static members here, so an instance would have no use.
  PlayerPrefKeys() = delete;

  static constexpr std::string_view LevelIndex = "LEVEL_INDEX";
  static constexpr std::string_view AttemptNumber = "ATTEMPT_NUMBER";
  static constexpr std::string_view CurrentLevel = "CURRENT_LEVEL";
  static constexpr std::string_view FinishedTutorialLevel = "FINISHED_TUTORIAL";
  static constexpr std::string_view MusicState = "MUSIC_STATE";
  // 1 means on and 0 means muted, the inverse of the muted flags that are loaded from it.
  static constexpr std::string_view SFXState = "SFX_STATE";
  static constexpr std::string_view VibrationState = "VIBRATION_STATE";
  static constexpr std::string_view PlayerRatedTheGame = "PLAYER_RATED_THE_GAME";
  static constexpr std::string_view D1NotificationId = "D1_NOTIFICATION_ID";
  static constexpr std::string_view D2NotificationId = "D2_NOTIFICATION_ID";
  static constexpr std::string_view D3NotificationId = "D3_NOTIFICATION_ID";
  // Written together with LastSavedLevel, and only while PlayerFinishedTheDemo is still 0 or
  // absent.
  static constexpr std::string_view LastSavedLevelIndex = "LAST_SAVED_LEVEL_INDEX";
  static constexpr std::string_view LastSavedLevel = "LAST_SAVED_LEVEL";
  static constexpr std::string_view PlayerFinishedTheDemo = "PLAYER_FINISHED_THE_DEMO";
  // Deleted at the end of each level, as are MachineFuelBar and DiggingPower; MachineFuelCapacity
  // is kept.
  static constexpr std::string_view StatueProgression = "STATUE_PROGRESSION";
  static constexpr std::string_view MachineFuelCapacity = "MACHINE_FUEL_CAPACITY";
  static constexpr std::string_view MachineFuelBar = "MACHINE_FUEL_BAR";
  static constexpr std::string_view DiggingPower = "DIGGING_POWER";
  static constexpr std::string_view MachineLevel = "MACHINE_LEVEL";
  static constexpr std::string_view EnergyLevel = "ENERGY_LEVEL";
  static constexpr std::string_view CurrentPowerLevel = "CURRENT_POWER_LEVEL";
  static constexpr std::string_view CurrentCapacityLevel = "CURRENT_CAPACITY_LEVEL";
  static constexpr std::string_view isMachineLevelFull = "MACHINE_LEVEL_FULL";
  static constexpr std::string_view isEnergyLevelFull = "ENERGY_LEVEL_FULL";
  // The values under these keys are 0 or absent for an intact tile, 1 for one dug away and 2 once
  // its pick-up is collected too.
  static constexpr std::string_view tilePrefix = "TILE_";
  // A value of 1 makes the gate inactive when the level is restored.
  static constexpr std::string_view destructablePrefix = "DESTRUCTABLE_";
  static constexpr std::string_view Level_Complete = "Level_Complete";

  // A per-object key: the prefix and the object's registry position in plain decimal (TILE_0, DESTRUCTABLE_11).
  static std::string Indexed(std::string_view prefix, int position) {
    std::string key(prefix);
    key += std::to_string(position);
    return key;
  }
};

}  // namespace hd
