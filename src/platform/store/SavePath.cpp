#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/store/PrefsStores.h"

namespace hd {
namespace {

std::string FromEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string AccountHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return "";
  return found->pw_dir != nullptr ? found->pw_dir : "";
}

std::string Under(const std::filesystem::path& root) { return (root / "hoverdig" / "save.db").string(); }

}  // namespace

std::string DefaultSavePath() {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  std::string data = FromEnv("XDG_DATA_HOME");
  if (!data.empty() && data.front() == '/') return Under(data);
  std::string home = FromEnv("HOME");
  // Neither set (a bare service or sandbox environment): the account's home
  // from the user database. Failing that there is no save path at all ("",
  // which OpenPrefsStore turns into a memory store with an error line) rather
  // than a save file dropped in whatever the working directory happens to be.
  if (home.empty()) home = AccountHome();
  if (home.empty()) return "";
  return Under(std::filesystem::path(home) / ".local" / "share");
}

}  // namespace hd
