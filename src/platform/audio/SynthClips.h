#pragma once
#include <string_view>
#include <vector>

#include "core/AudioClip.h"

namespace hd {

// The game's own sounds, made in code at start so that every effect is heard
// without outside files. 22050 Hz mono. Names, for scene data:
//   dig, tile_hit, tile_break, gate_hit, gate_break, collect, collect_gem,
//   pickup, purchase, upgrade, battery_empty, battery_full, bomb_throw,
//   bomb_explode, radar_scan, speed_boost, ui_click, museum_place,
//   engine_idle and engine_run (seamless loops), music (a 16-second loop).
// Made once per process and the same every time; kept on disk (SoundCache.h)
// under the key of their recipes, so a start reads them rather than make them.
const std::vector<AudioClip>& SynthesisedClips();

// The names above, in that order.
const std::vector<std::string_view>& SynthesisedClipNames();

}  // namespace hd
