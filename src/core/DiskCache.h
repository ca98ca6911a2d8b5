// What a start keeps on disk to be faster next time (synthesised sounds,
// parsed mesh files, linked shader programs): one file per item in the
// folder a service names by an environment variable, else
// $XDG_CACHE_HOME/hoverdig, else ~/.cache/hoverdig; none in the browser,
// whose files are gone at the next page load. Each file ends with a
// checksum of the bytes before it; a reader ignores any file that does not
// match and the item is made again. Nothing is logged: the cache is no part
// of what the game does.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace hd::disk_cache {

// Eight bytes a step in four lanes, fed in pieces of any size: each step is
// one-to-one in its lane and in the word, so byte strings that differ in one
// word (or in length) never hash alike, and the lanes keep the multiplier
// busy (a few MB a start).
class Hasher {
 public:
  void Add(const void* data, size_t n);
  void Add(std::string_view text) { Add(text.data(), text.size()); }
  uint64_t Finish() const;

 private:
  void Block(const char* p);

  uint64_t lane_[4] = {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull, 0x27d4eb2f165667c5ull};
  char buffer_[32] = {};
  size_t held_ = 0;
  uint64_t size_ = 0;
};

uint64_t Hash(std::string_view bytes);

// "<kind>-<key in hex>.bin" in the cache folder, which the environment
// variable `folderVariable` names when set; empty when there is none.
std::filesystem::path FileFor(const char* folderVariable, std::string_view kind, uint64_t key);
// The file's bytes without its checksum, when it is no larger than `most`
// and its checksum matches.
bool Read(const std::filesystem::path& file, size_t most, std::string& body);
// Writes the body and its checksum aside and renames it into place: a
// reader (another process starting) never meets half a file.
void Write(const std::filesystem::path& file, std::string body);

}  // namespace hd::disk_cache
