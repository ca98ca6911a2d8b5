// A fresh disk-cache folder for one scope: the environment variable a cache
// takes its folder from names it until the scope ends, when the folder goes.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "EnvVar.h"

namespace hd::test {

class CacheFolder {
 public:
  CacheFolder(const char* variable, const std::string& tag)
      : dir(std::filesystem::temp_directory_path() / (tag + "_" + std::to_string(::getpid()))),
        env_(variable, dir.string()) {
    std::filesystem::remove_all(dir);
  }
  ~CacheFolder() { std::filesystem::remove_all(dir); }
  CacheFolder(const CacheFolder&) = delete;
  CacheFolder& operator=(const CacheFolder&) = delete;

  // The one file the folder holds, or an empty path.
  std::filesystem::path OnlyFile() const {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) return e.path();
    return {};
  }

  const std::filesystem::path dir;

 private:
  EnvVar env_;
};

}  // namespace hd::test
