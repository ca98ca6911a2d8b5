#include "platform/audio/SoundCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace hd {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'H', 'D', 'S', 'N', 'D', 'C', '0', '1'};

fs::path Folder() {
  if (const char* d = std::getenv("HD_SOUND_CACHE"); d && *d) return d;
  if (const char* d = std::getenv("XDG_CACHE_HOME"); d && *d) return fs::path(d) / "hoverdig";
  if (const char* d = std::getenv("HOME"); d && *d) return fs::path(d) / ".cache" / "hoverdig";
  return {};
}

fs::path FileFor(uint64_t key) {
  const fs::path folder = Folder();
  if (folder.empty()) return {};
  char name[40];
  std::snprintf(name, sizeof(name), "sounds-%016llx.bin", static_cast<unsigned long long>(key));
  return folder / name;
}

template <class T>
void Put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof(v));
}

// Reads in order from a byte string up to `end` (the checksum after it is
// no field); any read past the end fails them all.
struct Reader {
  const std::string& data;
  size_t end;
  size_t at = 0;
  bool ok = true;
  template <class T>
  T Get() {
    T v{};
    if (!ok || end - at < sizeof(T)) {
      ok = false;
      return v;
    }
    std::memcpy(&v, data.data() + at, sizeof(T));
    at += sizeof(T);
    return v;
  }
  bool Bytes(void* to, size_t n) {
    if (!ok || end - at < n) return ok = false;
    if (n == 0) return true;  // an empty clip's samples have no buffer to copy into
    std::memcpy(to, data.data() + at, n);
    at += n;
    return true;
  }
};

}  // namespace

// Eight bytes a step: each step is one-to-one in the hash so far and in the
// word, so files that differ in one word (or in length) never sum alike;
// a byte a step took over a millisecond of every start for the 2 MB of clips.
uint64_t SoundCacheChecksum(std::string_view bytes) {
  auto mix = [](uint64_t h, uint64_t w) {
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    return h ^ (h >> 29);
  };
  uint64_t h = 0xcbf29ce484222325ull ^ bytes.size();
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + i, sizeof w);
    h = mix(h, w);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  return mix(mix(h, tail), h >> 32);
}

bool ReadSoundCache(uint64_t key, const std::vector<std::string_view>& names, std::vector<AudioClip>& out) {
  const fs::path file = FileFor(key);
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // In one read: the file is the size of the clips.
  const std::streamoff size = in.tellg();
  // The clips fill about 2 MB: a file far larger is no cache of ours.
  constexpr std::streamoff kMostBytes = 64 << 20;
  if (size <= 0 || size > kMostBytes) return false;
  std::string data(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(data.data(), size)) return false;
  if (data.size() < sizeof(kMagic) + 2 * sizeof(uint64_t)) return false;
  const size_t body = data.size() - sizeof(uint64_t);
  uint64_t sum = 0;
  std::memcpy(&sum, data.data() + body, sizeof(sum));
  if (std::memcmp(data.data(), kMagic, sizeof(kMagic)) != 0 ||
      SoundCacheChecksum(std::string_view(data.data(), body)) != sum)
    return false;
  Reader r{data, body, sizeof(kMagic)};
  if (r.Get<uint64_t>() != key || r.Get<uint32_t>() != names.size()) return false;
  std::vector<AudioClip> clips(names.size());
  for (size_t i = 0; i < names.size() && r.ok; ++i) {
    AudioClip& c = clips[i];
    const uint32_t nameSize = r.Get<uint32_t>();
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
    if (!r.ok || count > (body - r.at) / sizeof(int16_t)) return false;
    c.samples.resize(static_cast<size_t>(count));
    r.Bytes(c.samples.data(), c.samples.size() * sizeof(int16_t));
  }
  if (!r.ok || r.at != body) return false;
  out = std::move(clips);
  return true;
}

void WriteSoundCache(uint64_t key, const std::vector<AudioClip>& clips) {
  const fs::path file = FileFor(key);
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
  Put(data, SoundCacheChecksum(data));
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Written aside and renamed: a reader (another process starting) never meets half a file.
  const fs::path temp = file.string() + "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    if (!o) return;
    o.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!o.flush()) {
      o.close();
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
}

}  // namespace hd
