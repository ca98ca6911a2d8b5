// The synthesised clips kept on disk between runs, one file per recipe key:
// a start reads 2 MB instead of making 16 seconds of music. The folder is
// $HD_SOUND_CACHE, else $XDG_CACHE_HOME/hoverdig, else ~/.cache/hoverdig. A
// file that is missing, short, of another key or damaged (its checksum) is
// ignored and the clips are made again; a folder that cannot be written
// leaves only the time lost. Nothing is logged: the cache is no part of what
// the game does.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/AudioClip.h"

namespace hd {

// True with `out` filled when the cache holds clips of `key` with exactly these names, in order.
bool ReadSoundCache(uint64_t key, const std::vector<std::string_view>& names, std::vector<AudioClip>& out);
void WriteSoundCache(uint64_t key, const std::vector<AudioClip>& clips);
// The sum a cache file's last eight bytes hold, of the bytes before them:
// for tests and the fuzz target, which seal files of their own.
uint64_t SoundCacheChecksum(std::string_view bytes);

}  // namespace hd
