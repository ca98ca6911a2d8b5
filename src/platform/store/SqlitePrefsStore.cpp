#include <sqlite3.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/Excerpt.h"
#include "core/Log.h"
#include "platform/store/PrefsStores.h"

namespace hd {
namespace {

// Long enough to ride out a tool reading the save for a moment, short enough
// that a stuck lock costs one hitch rather than a frozen game.
constexpr int kBusyTimeoutMs = 200;

using OpenFault = SqlitePrefsStore::OpenFault;

// The save format, kept in SQLite's user_version. 0 is the format from before
// the version was recorded: the same prefs table. A file at a lower version
// is brought up to this one in place, in one transaction.
constexpr int kSaveFormat = 1;
// Step v takes a file from version v to v + 1. Version 0 has the table of
// version 1 already: only the version is recorded.
constexpr const char* kUpgradeSteps[kSaveFormat] = {""};

bool Present(const std::string& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// Opening a database makes a -wal and a -shm beside it. A file that is
// refused must stay exactly as it was found, so whatever side file the
// attempt made is removed again once the connection is closed; the guard is
// declared before the connection and so outlives it.
class SideFiles {
 public:
  explicit SideFiles(const std::string& db) : db_(db) {
    for (size_t i = 0; i < kSuffixes.size(); ++i) existed_[i] = Present(db_ + kSuffixes[i]);
  }
  ~SideFiles() {
    if (keep_) return;
    std::error_code ec;
    for (size_t i = 0; i < kSuffixes.size(); ++i)
      if (!existed_[i]) std::filesystem::remove(db_ + kSuffixes[i], ec);
  }
  SideFiles(const SideFiles&) = delete;
  SideFiles& operator=(const SideFiles&) = delete;
  void Keep() { keep_ = true; }

 private:
  static constexpr std::array<const char*, 2> kSuffixes{"-wal", "-shm"};
  std::string db_;
  std::array<bool, 2> existed_{};
  bool keep_ = false;
};

// Only a file SQLite itself calls broken may be moved aside; every other
// error (locked, no permission, I/O, out of memory) says nothing about the
// file, which may be a perfectly good save.
OpenFault FaultOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return OpenFault::InvalidFile;
    default: return OpenFault::Unavailable;
  }
}

bool SameName(const unsigned char* text, const char* name) {
  return text != nullptr && strcasecmp(reinterpret_cast<const char*>(text), name) == 0;
}

std::string Text(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (text == nullptr) return "NULL";
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// An empty file is a database SQLite has not written yet; anything else must
// start with the header.
bool LooksLikeDatabase(const std::string& path) {
  static constexpr char kHeader[] = "SQLite format 3";  // 16 bytes with its NUL
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;  // missing or unreadable: SQLite creates it or reports why
  char start[sizeof kHeader] = {};
  in.read(start, sizeof start);
  return in.gcount() == 0 || std::equal(start, start + sizeof start, kHeader);
}

// One prepared statement, finalized on scope exit.
class Query {
 public:
  Query(sqlite3* db, const char* sql) : rc(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr)) {}
  ~Query() { sqlite3_finalize(stmt); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // True while there is a row; afterwards Code() tells done from an error.
  bool Next() {
    if (rc != SQLITE_OK && rc != SQLITE_ROW) return false;
    rc = sqlite3_step(stmt);
    return rc == SQLITE_ROW;
  }
  bool Failed() const { return rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE; }
  int Code() const { return rc; }
  sqlite3_stmt* operator*() const { return stmt; }

 private:
  sqlite3_stmt* stmt = nullptr;
  int rc;
};

}  // namespace

struct SqlitePrefsStore::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;

  ~Connection() {
    for (sqlite3_stmt* stmt : {begin, commit, rollback, upsert, erase}) sqlite3_finalize(stmt);
    sqlite3_close(db);
  }

  std::string Error() const { return sqlite3_errmsg(db); }

  int Prepare() {
    // Keys only ever travel as bound parameters: no key can change what a
    // statement does.
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&upsert, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&erase, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (const auto& [stmt, sql] : statements) {
      int rc = sqlite3_prepare_v2(db, sql, -1, stmt, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }

  bool Run(sqlite3_stmt* stmt, std::string* error) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && error->empty()) *error = Error();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
  }

  bool Write(const std::map<std::string, std::optional<int32_t>, std::less<>>& changes, std::string* error) {
    if (!Run(begin, error)) return false;
    for (const auto& [key, value] : changes) {
      sqlite3_stmt* stmt = value ? upsert : erase;
      sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      if (value) sqlite3_bind_int(stmt, 2, *value);
      if (!Run(stmt, error)) return Abandon(error);
    }
    return Run(commit, error) || Abandon(error);
  }

  // Undoes a half-written flush so the file keeps the last good save.
  bool Abandon(std::string* error) {
    if (!sqlite3_get_autocommit(db)) Run(rollback, error);
    return false;
  }

  // The table must be exactly what Write expects; anything else is some
  // other file that happens to sit at the save path.
  OpenResult CheckSchema(bool* empty) {
    *empty = false;
    OpenResult result;
    auto invalid = [&](std::string reason) {
      result.fault = OpenFault::InvalidFile;
      result.reason = std::move(reason);
      return std::move(result);
    };
    auto unavailable = [&](int rc) {
      result.fault = FaultOf(rc);
      result.reason = Error();
      return std::move(result);
    };

    int objects = 0;
    std::string kind;  // empty: there is no prefs at all
    {
      Query query(db, "SELECT count(*), max(CASE WHEN name = 'prefs' COLLATE NOCASE THEN type END) FROM sqlite_master");
      if (!query.Next()) return unavailable(query.Code());
      objects = sqlite3_column_int(*query, 0);
      if (sqlite3_column_type(*query, 1) != SQLITE_NULL) kind = Text(*query, 1);
    }
    if (kind.empty()) {
      // An empty database is a store that was never written: Upgrade makes it one.
      if (objects != 0) return invalid("other tables but no prefs table");
      *empty = true;
      return result;
    }
    if (strcasecmp(kind.c_str(), "table") != 0) return invalid("prefs is a " + kind + ", not a table");

    Query columns(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')");
    std::string found;
    int count = 0;
    bool keyOk = false;
    bool valueOk = false;
    while (columns.Next()) {
      const unsigned char* name = sqlite3_column_text(*columns, 0);
      const unsigned char* type = sqlite3_column_text(*columns, 1);
      bool notNull = sqlite3_column_int(*columns, 2) != 0;
      int pk = sqlite3_column_int(*columns, 3);
      keyOk |= SameName(name, "key") && SameName(type, "TEXT") && pk == 1;
      valueOk |= SameName(name, "value") && SameName(type, "INTEGER") && notNull && pk == 0;
      found += (count++ ? ", " : "") + Text(*columns, 0) + " " + Text(*columns, 1) + (pk ? " PRIMARY KEY" : "") + (notNull ? " NOT NULL" : "");
    }
    if (columns.Failed()) return unavailable(columns.Code());
    if (count != 2 || !keyOk || !valueOk)
      return invalid("prefs table of the wrong shape: (" + found + ") instead of (key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    return result;
  }

  // SQLITE_OK with the file's format version in *version.
  int Version(int* version) {
    Query query(db, "PRAGMA user_version");
    if (!query.Next()) return query.Code();
    *version = sqlite3_column_int(*query, 0);
    return SQLITE_OK;
  }

  // Brings a file from `version` (below kSaveFormat) to the current format,
  // the table of a new store included, in one transaction: a crash leaves
  // the old format whole.
  int Upgrade(int version, bool empty) {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    if (empty) rc = sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr, nullptr, nullptr);
    for (int v = version; v < kSaveFormat && rc == SQLITE_OK; ++v)
      if (*kUpgradeSteps[v] != '\0') rc = sqlite3_exec(db, kUpgradeSteps[v], nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(kSaveFormat)).c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }
};

SqlitePrefsStore::OpenResult SqlitePrefsStore::Open(const std::string& path) {
  OpenResult result;
  auto fail = [&](OpenFault fault, std::string reason) {
    result.fault = fault;
    result.reason = std::move(reason);
    return std::move(result);
  };

  // SQLite would only say "unable to open"; a folder at the save path is
  // simply not a save file.
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return fail(OpenFault::InvalidFile, "not a regular file");
  // Refuse anything without the database header before SQLite sees it: given
  // a stray text file SQLite may reset a -wal beside it, and a bad file must
  // be moved aside exactly as it was found.
  if (!LooksLikeDatabase(path)) return fail(OpenFault::InvalidFile, "not a database");

  SideFiles sideFiles(path);
  auto connection = std::make_unique<Connection>();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  connection->db = db;  // closed by the connection even when the open failed
  if (rc != SQLITE_OK) return fail(FaultOf(rc), db ? connection->Error() : "out of memory");
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Closing would merge a -wal into the file: until the file has passed
  // every check, a refused one must keep its log beside it as it was.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  {
    Query check(db, "PRAGMA quick_check(1)");
    if (!check.Next()) return fail(FaultOf(check.Code()), connection->Error());
    std::string verdict = Text(*check, 0);
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one log line
    if (verdict != "ok") return fail(OpenFault::InvalidFile, "corrupt: " + Excerpt(verdict, 200));
  }

  int version = 0;
  rc = connection->Version(&version);
  if (rc != SQLITE_OK) return fail(FaultOf(rc), connection->Error());
  // A later game's save: nothing here may write to it.
  if (version > kSaveFormat)
    return fail(OpenFault::Newer, "written by a newer version of the game: save format " + std::to_string(version) +
                                      ", this version reads up to " + std::to_string(kSaveFormat));

  bool empty = false;
  OpenResult schema = connection->CheckSchema(&empty);
  if (schema.fault != OpenFault::None) return schema;

  // WAL: a flush appends to the log instead of rewriting pages, and a crash
  // mid-flush leaves the previous save intact. The mode sticks to the file.
  // FULL sync: a flush that returned true survives a power cut too, as Flush
  // promises; it costs one fsync of the log per flush (about 0.1 ms here).
  rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(FaultOf(rc), connection->Error());

  // A read-only file is read as it is (every flush then fails, and the
  // caller says so); anything else is brought to the current format.
  if (version < kSaveFormat && (empty || sqlite3_db_readonly(db, "main") != 1)) {
    rc = connection->Upgrade(version, empty);
    if (rc != SQLITE_OK) return fail(FaultOf(rc), connection->Error());
  }

  rc = connection->Prepare();
  if (rc != SQLITE_OK) return fail(FaultOf(rc), connection->Error());
  sideFiles.Keep();
  // A good save checkpoints on close again, so its log does not linger.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, std::move(connection)));
  size_t skipped = 0;
  std::string firstSkipped;
  Query rows(db, "SELECT key, value FROM prefs");
  while (rows.Next()) {
    sqlite3_int64 value = sqlite3_column_int64(*rows, 1);
    bool readable = sqlite3_column_type(*rows, 0) == SQLITE_TEXT && sqlite3_column_type(*rows, 1) == SQLITE_INTEGER &&
                    value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    if (readable) {
      store->values.emplace(Text(*rows, 0), static_cast<int32_t>(value));
    } else if (skipped++ == 0) {
      firstSkipped = Text(*rows, 0);
    }
  }
  // The store has nothing pending yet, so dropping it here writes nothing.
  if (rows.Failed()) return fail(FaultOf(rows.Code()), sqlite3_errmsg(db));

  // Bad rows are one key's loss, not the whole save's: skip them, keep the
  // rest, and leave them in the file for whoever wants to look.
  if (skipped > 0)
    result.warning = "save file " + path + ": " + std::to_string(skipped) +
                     " row(s) without a text key and a 32-bit whole-number value were left out (first key: " +
                     QuotedExcerpt(firstSkipped) + ")";
  result.store = std::move(store);
  return result;
}

SqlitePrefsStore::SqlitePrefsStore(std::string path, std::unique_ptr<Connection> connection)
    : path(std::move(path)), connection(std::move(connection)) {}

// A clean exit keeps everything: whatever was not flushed yet is written now.
SqlitePrefsStore::~SqlitePrefsStore() { FlushNow(); }

bool SqlitePrefsStore::IsReadOnly() const { return sqlite3_db_readonly(connection->db, "main") == 1; }

bool SqlitePrefsStore::Has(std::string_view key) const { return values.find(key) != values.end(); }

int32_t SqlitePrefsStore::Get(std::string_view key, int32_t defaultValue) const {
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

void SqlitePrefsStore::Set(std::string_view key, int32_t value) {
  auto it = values.find(key);
  if (it == values.end())
    values.emplace(std::string(key), value);
  else
    it->second = value;
  auto change = pending.find(key);
  if (change == pending.end())
    pending.emplace(std::string(key), value);
  else
    change->second = value;
}

void SqlitePrefsStore::Delete(std::string_view key) {
  auto it = values.find(key);
  if (it != values.end()) values.erase(it);
  // Recorded even when the key is not in memory: the file may hold it as a
  // row that could not be read at open.
  auto change = pending.find(key);
  if (change == pending.end())
    pending.emplace(std::string(key), std::nullopt);
  else
    change->second = std::nullopt;
}

bool SqlitePrefsStore::FlushNow() {
  if (pending.empty()) return true;
  std::string error;
  if (!connection->Write(pending, &error)) {
    // Once per run of failures: the game flushes often and the log should
    // not fill up with the same line.
    if (!lastFlushFailed)
      Log::Error("could not write save file " + path + " (" + error + "); " + std::to_string(pending.size()) +
                 " change(s) kept and retried at the next save");
    lastFlushFailed = true;
    return false;
  }
  if (lastFlushFailed) Log::Info("save file " + path + " written again");
  lastFlushFailed = false;
  pending.clear();
  return true;
}

std::vector<std::pair<std::string, int32_t>> SqlitePrefsStore::All() const { return {values.begin(), values.end()}; }

}  // namespace hd
