/*
 * Stores a list of clips as one binary file and reads it back, accepting it only when every field
 * is as expected. The writer appends raw fields to a string and hands it to the disk cache; the
 * reader walks the same fields in the same order through a cursor that remembers failure. Both
 * sides must therefore change together, in order and in width. Any mismatch makes the read return
 * false, and the caller then has to make the clips itself.
 */
#include "platform/audio/SoundCache.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "core/DiskCache.h"

namespace hd {
namespace {

// The key covers the recipes, not the layout of the file, so a changed layout needs different
// bytes here to turn old files away.
constexpr char kMagic[8] = {'H', 'D', 'S', 'N', 'D', 'C', '0', '1'};
// The clips fill about 2 MB: a file far larger is no cache of ours.
constexpr size_t kMostBytes = 64 << 20;

std::filesystem::path FileFor(uint64_t key) { return disk_cache::FileFor("HD_SOUND_CACHE", "sounds", key); }

// Copies the value's bytes in the machine's own order. T must be a plain type of fixed width,
// matching the one the reader passes to Get.
template <class T>
void Put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof(v));
}

// Reads in order from the file's body (the checksum after it is no field);
// any read past the end fails them all.
struct Reader {
  const std::string& data;
  size_t at = 0;
  bool ok = true;
  template <class T>
  T Get() {
    T v{};
    // `at` never passes the end, so the subtraction cannot wrap below zero.
    if (!ok || data.size() - at < sizeof(T)) {
      ok = false;
      return v;
    }
    std::memcpy(&v, data.data() + at, sizeof(T));
    at += sizeof(T);
    return v;
  }
  bool Bytes(void* to, size_t n) {
    if (!ok || data.size() - at < n) return ok = false;
    if (n == 0) return true;  // an empty clip's samples have no buffer to copy into
    std::memcpy(to, data.data() + at, n);
    at += n;
    return true;
  }
};

}  // namespace

std::string SoundCacheFile(uint64_t key) { return FileFor(key).string(); }

uint64_t SoundCacheChecksum(std::string_view bytes) { return disk_cache::Hash(bytes); }

// Clips are gathered in a local vector and moved to `out` at the very end, so a failed read leaves
// `out` as it was.
bool ReadSoundCache(uint64_t key, const std::vector<std::string_view>& names, std::vector<AudioClip>& out) {
  std::string data;
  if (!disk_cache::Read(FileFor(key), kMostBytes, data)) return false;
  if (data.size() < sizeof(kMagic) || std::memcmp(data.data(), kMagic, sizeof(kMagic)) != 0) return false;
  Reader r{data, sizeof(kMagic)};
  if (r.Get<uint64_t>() != key || r.Get<uint32_t>() != names.size()) return false;
  std::vector<AudioClip> clips(names.size());
  for (size_t i = 0; i < names.size() && r.ok; ++i) {
    AudioClip& c = clips[i];
    const uint32_t nameSize = r.Get<uint32_t>();
    // The size is compared before the resize, so a damaged length cannot ask for a huge string.
    if (!r.ok || nameSize != names[i].size()) return false;
    c.name.resize(nameSize);
    r.Bytes(c.name.data(), nameSize);
    if (c.name != names[i]) return false;
    c.sampleRate = r.Get<int32_t>();
    c.channels = r.Get<int32_t>();
    const uint64_t count = r.Get<uint64_t>();
    // What a sound clip file may hold: the player divides by both.
    if (c.channels != 1 && c.channels != 2) return false;
    if (c.sampleRate < 1000 || c.sampleRate > 384000) return false;
    // Dividing the bytes left, rather than multiplying count, keeps a huge count from overflowing
    // and passing the test.
    if (!r.ok || count > (data.size() - r.at) / sizeof(int16_t)) return false;
    c.samples.resize(static_cast<size_t>(count));
    r.Bytes(c.samples.data(), c.samples.size() * sizeof(int16_t));
  }
  // Bytes left over after the last clip also make the file invalid.
  if (!r.ok || r.at != data.size()) return false;
  out = std::move(clips);
  return true;
}

// The header takes 8 + 8 + 4 = 20 bytes, and each clip 20 more plus its name and two per sample: a
// clip "dig" of 6615 samples adds 20 + 3 + 13230 = 13253.
void WriteSoundCache(uint64_t key, const std::vector<AudioClip>& clips) {
  const std::filesystem::path file = FileFor(key);
  if (file.empty()) return;
  std::string data(kMagic, sizeof(kMagic));
  Put(data, key);
  Put(data, static_cast<uint32_t>(clips.size()));
  for (const AudioClip& c : clips) {
    Put(data, static_cast<uint32_t>(c.name.size()));
    data += c.name;
    Put(data, static_cast<int32_t>(c.sampleRate));
    Put(data, static_cast<int32_t>(c.channels));
    Put(data, static_cast<uint64_t>(c.samples.size()));
    data.append(reinterpret_cast<const char*>(c.samples.data()), c.samples.size() * sizeof(int16_t));
  }
  disk_cache::Write(file, std::move(data));
}

}  // namespace hd
