// Arbitrary values under every key the game reads, then a level scene (or
// the boot scene) loaded on them and played for a moment.
#include <array>
#include <cstring>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/scene/SceneManagerImpl.h"
#include "platform/store/PrefsStores.h"

namespace {

// Every fixed key, the currencies, the skills and the per-object keys of a
// level's first tiles and gates.
constexpr std::array<std::string_view, 36> kKeys = {
    "LEVEL_INDEX", "ATTEMPT_NUMBER", "CURRENT_LEVEL", "FINISHED_TUTORIAL", "MUSIC_STATE", "SFX_STATE",
    "VIBRATION_STATE", "PLAYER_RATED_THE_GAME", "D1_NOTIFICATION_ID", "D2_NOTIFICATION_ID", "D3_NOTIFICATION_ID",
    "LAST_SAVED_LEVEL_INDEX", "LAST_SAVED_LEVEL", "PLAYER_FINISHED_THE_DEMO", "STATUE_PROGRESSION",
    "MACHINE_FUEL_CAPACITY", "MACHINE_FUEL_BAR", "DIGGING_POWER", "MACHINE_LEVEL", "ENERGY_LEVEL",
    "CURRENT_POWER_LEVEL", "CURRENT_CAPACITY_LEVEL", "MACHINE_LEVEL_FULL", "ENERGY_LEVEL_FULL", "Level_Complete",
    "Cash", "Gem", "Bone", "RADAR_SKILL", "BOMB_SKILL", "HIGH_DIG_SPEED", "TILE_", "DESTRUCTABLE_", "TILE_-1",
    "Fan", "DESTRUCTABLE_-1"};

}  // namespace

// Bytes: a scene byte, then records of a key byte and a 32-bit value. Keys
// "TILE_" and "DESTRUCTABLE_" take a position from the next byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hd::fuzz::QuietLog();
  if (size == 0) return 0;
  auto prefs = std::make_shared<hd::MemoryPrefsStore>();
  size_t at = 1;
  while (at + 5 <= size) {
    std::string key(kKeys[data[at] % kKeys.size()]);
    int32_t value;
    std::memcpy(&value, data + at + 1, sizeof value);
    at += 5;
    if ((key == "TILE_" || key == "DESTRUCTABLE_") && at < size) key += std::to_string(data[at++]);
    prefs->Set(key, value);
  }
  // One world for every input, emptied after each: making the services
  // anew cost a hundred times the play.
  static hd::fuzz::GameWorld game;
  if (!game.ok) return 0;
  game.world.SetPrefs(prefs);
  const int scene = data[0] % game.services.scenes->SceneCount();
  if (game.services.scenes->LoadScene(scene)) game.Run(scene == 0 ? 60 : 20);
  game.Reset();
  return 0;
}
