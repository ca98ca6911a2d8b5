// The synthesised clips kept on disk between runs, one file per recipe key:
// a start reads 2 MB instead of making 16 seconds of music. A file of the
// disk cache (core/DiskCache.h) in $HD_SOUND_CACHE when set. A file that is
// missing, short, of another key or damaged (its checksum) is ignored and
// the clips are made again; a folder that cannot be written leaves only the
// time lost.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/AudioClip.h"

namespace hd {

// True with `out` filled when the cache holds clips of `key` with exactly these names, in order.
bool ReadSoundCache(uint64_t key, const std::vector<std::string_view>& names, std::vector<AudioClip>& out);
void WriteSoundCache(uint64_t key, const std::vector<AudioClip>& clips);
// Where the cache keeps the clips of `key` ("" when it keeps none), and the
// sum a cache file's last eight bytes hold, of the bytes before them: for
// tests and the fuzz target, which seal files of their own.
std::string SoundCacheFile(uint64_t key);
uint64_t SoundCacheChecksum(std::string_view bytes);

}  // namespace hd
