// The cache of synthesised clips as a start reads it. The input is the
// file without its checksum, which is added here: a mutation would
// otherwise never get past it.
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "platform/audio/SoundCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool folder = [] { return ::setenv("HD_SOUND_CACHE", hd::fuzz::ScratchDir().c_str(), 1) == 0; }();
  if (!folder || size < 16) return 0;
  uint64_t key = 0;
  std::memcpy(&key, data + 8, sizeof key);
  std::string file(reinterpret_cast<const char*>(data), size);
  const uint64_t sum = hd::SoundCacheChecksum(file);
  file.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  const std::string name = std::filesystem::path(hd::SoundCacheFile(key)).filename().string();
  hd::fuzz::WriteScratch(name, reinterpret_cast<const uint8_t*>(file.data()), file.size());
  std::vector<hd::AudioClip> clips;
  if (hd::ReadSoundCache(key, {"click", "engine"}, clips))
    for (const hd::AudioClip& c : clips)
      if (c.channels < 1 || c.sampleRate <= 0) __builtin_trap();
  std::filesystem::remove(hd::fuzz::ScratchDir() / name);
  return 0;
}
