#include <ctime>
#include <filesystem>

#include "core/Log.h"
#include "platform/store/PrefsStores.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotSaved = "; progress will not be saved this run";

bool Present(const fs::path& path) {
  std::error_code ec;
  fs::file_type type = fs::symlink_status(path, ec).type();
  return type != fs::file_type::not_found && type != fs::file_type::none;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// The files SQLite keeps beside a database, under the database's name.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

bool NameTaken(const std::string& name) {
  if (Present(name)) return true;
  for (const char* suffix : kSideFiles)
    if (Present(name + suffix)) return true;
  return false;
}

// Renames the bad file to <path>.corrupt-<time> so nothing is ever deleted.
// Its side files follow under the new name with their own suffix, the names
// SQLite pairs with the moved file, so it can still be opened for a rescue.
// A side file left behind would be replayed into the fresh store, so failing
// to move one counts as failing.
bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
  const std::string base = path + ".corrupt-" + Timestamp();
  std::string name = base;
  for (int n = 2; NameTaken(name); ++n) name = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, name, ec);
  for (const char* suffix : kSideFiles) {
    if (!ec && Present(path + suffix)) fs::rename(path + suffix, name + suffix, ec);
  }
  if (ec) {
    *error = ec.message();
    return false;
  }
  *aside = name;
  return true;
}

std::unique_ptr<PrefsStore> InMemory(const std::string& why) {
  Log::Error(why + kNotSaved);
  return std::make_unique<MemoryPrefsStore>();
}

std::unique_ptr<PrefsStore> Opened(SqlitePrefsStore::OpenResult opened) {
  if (!opened.warning.empty()) Log::Warning(opened.warning);
  if (opened.store->IsReadOnly()) Log::Error("save file " + opened.store->Path() + " is read-only" + kNotSaved);
  return std::move(opened.store);
}

}  // namespace

std::unique_ptr<PrefsStore> OpenPrefsStore(const std::string& path) {
  if (path.empty()) return InMemory("no place for a save file was found");

  fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) return InMemory("cannot create the save folder " + folder.string() + " (" + ec.message() + ")");

  SqlitePrefsStore::OpenResult first = SqlitePrefsStore::Open(path);
  if (first.store) return Opened(std::move(first));
  if (first.fault != SqlitePrefsStore::OpenFault::InvalidFile)
    return InMemory("cannot open save file " + path + " (" + first.reason + "); the file was left as it is");

  const std::string what = "save file " + path + " is not a valid save store (" + first.reason + ")";
  std::string aside;
  std::string error;
  if (!MoveAside(path, &aside, &error)) return InMemory(what + " and could not be moved aside (" + error + ")");
  SqlitePrefsStore::OpenResult fresh = SqlitePrefsStore::Open(path);
  if (!fresh.store)
    return InMemory(what + "; moved it to " + aside + " but could not create a fresh store (" + fresh.reason + ")");
  Log::Warning(what + "; moved it to " + aside + " and started a fresh store from defaults");
  return Opened(std::move(fresh));
}

}  // namespace hd
