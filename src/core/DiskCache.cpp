/*
 * Keeps byte strings in checksummed files and computes the 64-bit hash used as the checksum. Write
 * appends the body's hash, and Read recomputes it over everything but the last eight bytes before
 * handing the body out. Failures stay quiet: Read returns false and Write just returns, so a
 * caller must be able to do without the file.
 */
#include "core/DiskCache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace hd::disk_cache {
namespace {

namespace fs = std::filesystem;

// For a fixed h, different words give different results: the multiplier is odd and the xor-shift
// can be undone.
void Mix(uint64_t& h, uint64_t w) {
  h = (h ^ w) * 0xff51afd7ed558ccdull;
  h ^= h >> 29;
}

fs::path Folder([[maybe_unused]] const char* variable) {
#ifdef __EMSCRIPTEN__
  return {};
#else
  if (const char* d = std::getenv(variable); d && *d) return d;
  if (const char* d = std::getenv("XDG_CACHE_HOME"); d && *d) return fs::path(d) / "hoverdig";
  if (const char* d = std::getenv("HOME"); d && *d) return fs::path(d) / ".cache" / "hoverdig";
  return {};
#endif
}

}  // namespace

void Hasher::Add(const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  size_ += n;
  // A partly filled buffer is topped up first, so the hash does not depend on how the input was
  // split. With 20 bytes held, adding 50 takes 12 to complete a block, hashes 32 more directly and
  // keeps 6.
  if (held_ > 0) {
    const size_t take = std::min(n, sizeof(buffer_) - held_);
    std::memcpy(buffer_ + held_, p, take);
    held_ += take;
    p += take;
    n -= take;
    if (held_ < sizeof(buffer_)) return;
    Block(buffer_);
    held_ = 0;
  }
  for (; n >= sizeof(buffer_); p += sizeof(buffer_), n -= sizeof(buffer_)) Block(p);
  if (n > 0) std::memcpy(buffer_, p, n);
  held_ = n;
}

void Hasher::Block(const char* p) {
  uint64_t w[4];
  std::memcpy(w, p, sizeof w);
  for (int k = 0; k < 4; ++k) Mix(lane_[k], w[k]);
}

uint64_t Hasher::Finish() const {
  // Works on copies, so more bytes may be added after a Finish.
  uint64_t lane[4] = {lane_[0], lane_[1], lane_[2], lane_[3]};
  for (size_t i = 0; i < held_; i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, buffer_ + i, std::min<size_t>(8, held_ - i));
    Mix(lane[0], w);
  }
  // The tail was padded with zeros; the length tells it from input that really ends in zeros.
  uint64_t h = lane[0] ^ size_;
  for (int k = 1; k < 4; ++k) Mix(h, lane[k]);
  Mix(h, size_);
  Mix(h, h >> 32);
  return h;
}

uint64_t Hash(std::string_view bytes) {
  Hasher h;
  h.Add(bytes);
  return h.Finish();
}

fs::path FileFor(const char* folderVariable, std::string_view kind, uint64_t key) {
  const fs::path folder = Folder(folderVariable);
  if (folder.empty()) return {};
  char hex[20];
  std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(key));
  return folder / (std::string(kind) + "-" + hex + ".bin");
}

bool Read(const fs::path& file, size_t most, std::string& body) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(file, ec);
  // Checked before allocating; the limit counts the checksum as well.
  if (ec || size < sizeof(uint64_t) || size > most) return false;
  std::ifstream in(file, std::ios::binary);
  std::string data(static_cast<size_t>(size), '\0');
  if (!in.read(data.data(), static_cast<std::streamsize>(size))) return false;
  uint64_t sum = 0;
  std::memcpy(&sum, data.data() + data.size() - sizeof(sum), sizeof(sum));
  data.resize(data.size() - sizeof(sum));
  if (Hash(data) != sum) return false;
  body = std::move(data);
  return true;
}

void Write(const fs::path& file, std::string body) {
  if (file.empty()) return;
  const uint64_t sum = Hash(body);
  body.append(reinterpret_cast<const char*>(&sum), sizeof(sum));
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // The process id keeps two processes from writing the same temporary file.
  const fs::path temp = file.string() + "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    if (!o) return;
    o.write(body.data(), static_cast<std::streamsize>(body.size()));
    // Flushing brings out write errors, such as a full disk, before the rename.
    if (!o.flush()) {
      o.close();
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
}

}  // namespace hd::disk_cache
