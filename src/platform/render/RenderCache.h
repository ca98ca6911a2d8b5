// Where the renderer's files in the disk cache (core/DiskCache.h) live:
// $HD_RENDER_CACHE when set.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/DiskCache.h"

namespace hd {

inline std::filesystem::path RenderCacheFile(std::string_view kind, uint64_t key) {
  return disk_cache::FileFor("HD_RENDER_CACHE", kind, key);
}

}  // namespace hd
