#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/PrefsStore.h"

namespace hd {

// A store that lives only as long as the process: tests, --memory-store, and
// the fallback when no save file can be used. Flush always succeeds.
class MemoryPrefsStore final : public PrefsStore {
 public:
  bool Has(std::string_view key) const override;
  int32_t Get(std::string_view key, int32_t defaultValue = 0) const override;
  void Set(std::string_view key, int32_t value) override;
  void Delete(std::string_view key) override;
  bool FlushNow() override;
  std::vector<std::pair<std::string, int32_t>> All() const override;

 private:
  std::map<std::string, int32_t, std::less<>> values;
};

// The save file. Reads come from a copy loaded at open; sets and deletes are
// held until Flush writes them all in one transaction, so a crash never
// leaves half a save behind.
class SqlitePrefsStore final : public PrefsStore {
 public:
  enum class OpenFault {
    None,
    // What is at the path is not a save store (not a database, corrupt, a
    // table of the wrong shape): it is safe to move it aside and start over.
    InvalidFile,
    // The store could not be reached (locked by another process, no
    // permission, I/O error, missing folder): the file may well be a good
    // save, so it must be left alone.
    Unavailable,
    // A save of a later version of the game (its format is newer than this
    // one reads): left untouched, so that version still finds it whole.
    Newer,
  };
  struct OpenResult {
    std::unique_ptr<SqlitePrefsStore> store;
    OpenFault fault = OpenFault::None;
    std::string reason;  // what went wrong, for the log line
    // Set on success when some rows could not be read (they stay in the
    // file untouched); worth one warning line.
    std::string warning;
  };

  // Opens the store at path, creating the file (not its folders) when it is
  // missing. Never logs: the caller decides what to say and do on a fault.
  static OpenResult Open(const std::string& path);

  // Flushes whatever is still pending.
  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  bool Has(std::string_view key) const override;
  int32_t Get(std::string_view key, int32_t defaultValue = 0) const override;
  void Set(std::string_view key, int32_t value) override;
  void Delete(std::string_view key) override;
  bool FlushNow() override;
  std::vector<std::pair<std::string, int32_t>> All() const override;

  const std::string& Path() const { return path; }
  // True when the file could only be opened for reading: every flush fails.
  bool IsReadOnly() const;

 private:
  struct Connection;  // the SQLite handles, defined next to the code using them

  SqlitePrefsStore(std::string path, std::unique_ptr<Connection> connection);

  std::string path;
  std::unique_ptr<Connection> connection;
  std::map<std::string, int32_t, std::less<>> values;
  // Changes since the last good flush: a value to write, or nullopt to delete.
  std::map<std::string, std::optional<int32_t>, std::less<>> pending;
  bool lastFlushFailed = false;  // so a failing disk logs once, not every flush
};

// Opens the save store at path, creating missing parent folders. Never fails:
// a bad save file is moved aside (with one log line) and a fresh store is
// created; when no file can be used at all the game runs on a memory store
// and an error line says progress will not be kept. An empty path means "no
// save file" and also gives a memory store.
std::unique_ptr<PrefsStore> OpenPrefsStore(const std::string& path);

// $XDG_DATA_HOME/hoverdig/save.db, else $HOME/.local/share/hoverdig/save.db.
std::string DefaultSavePath();

}  // namespace hd
