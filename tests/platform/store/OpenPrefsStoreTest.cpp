// Whatever sits at the save path, the game starts and nothing is deleted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "EnvVar.h"
#include "StoreTestSupport.h"
#include "platform/store/PrefsStores.h"

namespace hd {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int32_t>>;

// The names in dir that the bad file and its side files were moved to.
std::vector<std::string> AsideNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("save.db.corrupt-", 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct BadFile {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* reason;  // part of what the log line must say was wrong
};

const BadFile kBadFiles[] = {
    {"TextFile",
     [](const std::string& path) {
       test::WriteFile(path, "LEVEL_INDEX=3\n");
       test::WriteFile(path + "-wal", "stale log");
     },
     "not a database"},
    {"TruncatedDatabase",
     [](const std::string& path) {
       {
         auto store = SqlitePrefsStore::Open(path).store;
         for (int n = 0; n < 400; ++n) store->Set("TILE_" + std::to_string(n) + std::string(40, 'x'), n);
       }
       fs::resize_file(path, fs::file_size(path) / 2);
     },
     "malformed"},
    // A damaged file whose log still holds changes, as a crash leaves it:
    // the log is moved along unmerged, every byte as it was.
    {"DamagedWithItsLog",
     [](const std::string& path) {
       const std::string copy = path + ".copy";
       {
         test::RawDb raw(path);
         raw.Exec("PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
         for (int n = 0; n < 400; ++n)
           raw.Exec("INSERT INTO prefs VALUES('TILE_" + std::to_string(n) + std::string(40, 'x') + "', 1)");
         raw.Exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint = 0; UPDATE prefs SET value = 2");
         // The files as a killed game would leave them.
         fs::copy_file(path, copy);
         fs::copy_file(path + "-wal", copy + "-wal");
       }
       fs::rename(copy, path);
       fs::rename(copy + "-wal", path + "-wal");
       fs::resize_file(path, fs::file_size(path) / 2);
     },
     "corrupt"},
    {"WrongTableShape",
     [](const std::string& path) {
       test::RawDb(path).Exec("CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('Cash', 'lots')");
     },
     "wrong shape"},
    {"SomeOtherDatabase",
     [](const std::string& path) { test::RawDb(path).Exec("CREATE TABLE scores(name TEXT, points INTEGER)"); },
     "no prefs table"},
    {"Folder",
     [](const std::string& path) {
       fs::create_directory(path);
       test::WriteFile(path + "/note.txt", "keep me");
     },
     "not a regular file"},
};

class BadSaveFileTest : public ::testing::TestWithParam<BadFile> {
 protected:
  test::TempDir dir;
  std::string path = dir.File("save.db");
};

TEST_P(BadSaveFileTest, IsMovedAsideWithOneLogLineAndAFreshStoreStarts) {
  GetParam().make(path);
  const bool wasFolder = fs::is_directory(path);
  std::map<std::string, std::string> files;  // suffix -> bytes, of the bad file and its side files
  for (const char* suffix : {"", "-wal", "-shm"})
    if (fs::is_regular_file(path + suffix)) files[suffix] = test::ReadFile(path + suffix);
  test::QuietLog log;

  auto store = OpenPrefsStore(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->All(), Entries{});

  std::vector<Log::Line> lines = Log::Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_NE(lines[0].text.find(path), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find(GetParam().reason), std::string::npos) << lines[0].text;

  // Moved, never deleted: every byte is still there under the new name.
  std::vector<std::string> aside = AsideNames(dir.path);
  ASSERT_FALSE(aside.empty());
  const std::string moved = dir.File(aside[0]);
  EXPECT_NE(lines[0].text.find(moved), std::string::npos) << lines[0].text;
  for (const auto& [suffix, bytes] : files) EXPECT_TRUE(test::ReadFile(moved + suffix) == bytes) << "changed: " << suffix;
  if (wasFolder) {
    EXPECT_EQ(test::ReadFile(moved + "/note.txt"), "keep me");
  }

  // The fresh store is a real save file from now on.
  store->Set("LEVEL_INDEX", 2);
  store.reset();
  EXPECT_FALSE(fs::exists(path + "-wal"));  // the stale side file is not replayed into it
  Log::Clear();
  auto reopened = OpenPrefsStore(path);
  EXPECT_EQ(reopened->All(), (Entries{{"LEVEL_INDEX", 2}}));
  EXPECT_TRUE(Log::Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSaveFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The save records its format; a file from before that is brought up to it
// in place, keeping every value.
TEST(OpenPrefsStoreTest, AnOlderSaveFormatIsUpgradedInPlace) {
  test::TempDir dir;
  std::string path = dir.File("save.db");
  {
    test::RawDb raw(path);
    ASSERT_TRUE(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                         "INSERT INTO prefs VALUES('CURRENT_LEVEL', 4), ('Cash', 90)"));
    EXPECT_EQ(raw.Int("PRAGMA user_version"), 0);
  }
  test::QuietLog log;
  EXPECT_EQ(OpenPrefsStore(path)->All(), (Entries{{"CURRENT_LEVEL", 4}, {"Cash", 90}}));
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_EQ(test::RawDb(path).Int("PRAGMA user_version"), 1);
  // A fresh store starts at the current format.
  OpenPrefsStore(dir.File("fresh.db")).reset();
  EXPECT_EQ(test::RawDb(dir.File("fresh.db")).Int("PRAGMA user_version"), 1);
}

// A later game's save is never written by this one: the game runs on memory
// and says why, once.
TEST(OpenPrefsStoreTest, ANewerSaveFormatIsLeftUntouched) {
  test::TempDir dir;
  std::string path = dir.File("save.db");
  {
    test::RawDb raw(path);
    ASSERT_TRUE(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT);"
                         "INSERT INTO prefs VALUES('CURRENT_LEVEL', 9, 'new'); PRAGMA user_version = 7"));
  }
  const std::string bytes = test::ReadFile(path);
  test::QuietLog log;
  {
    auto store = OpenPrefsStore(path);
    EXPECT_EQ(store->All(), Entries{});
    store->Set("CURRENT_LEVEL", 1);
    EXPECT_TRUE(store->Flush());
  }
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
  EXPECT_NE(Log::Lines()[0].text.find(path), std::string::npos);
  EXPECT_NE(Log::Lines()[0].text.find("newer version of the game: save format 7"), std::string::npos)
      << Log::Lines()[0].text;
  EXPECT_TRUE(test::ReadFile(path) == bytes);
  for (const char* suffix : {"-wal", "-shm"}) EXPECT_FALSE(fs::exists(path + suffix)) << suffix;
  EXPECT_TRUE(AsideNames(dir.path).empty());
}

TEST(OpenPrefsStoreTest, TwoBadFilesInOneSecondGetTheirOwnNames) {
  test::TempDir dir;
  std::string path = dir.File("save.db");
  test::QuietLog log;
  test::WriteFile(path, "first");
  OpenPrefsStore(path).reset();
  fs::remove(path);
  test::WriteFile(path, "second");
  OpenPrefsStore(path).reset();
  std::vector<std::string> aside = AsideNames(dir.path);
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_NE(test::ReadFile(dir.File(aside[0])), test::ReadFile(dir.File(aside[1])));
}

TEST(OpenPrefsStoreTest, CreatesMissingFolders) {
  test::TempDir dir;
  std::string path = dir.File("a/b/c/save.db");
  test::QuietLog log;
  OpenPrefsStore(path)->Set("CURRENT_LEVEL", 4);
  EXPECT_EQ(OpenPrefsStore(path)->Get("CURRENT_LEVEL"), 4);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST(OpenPrefsStoreTest, WithNowhereToWriteTheGameRunsOnMemory) {
  test::TempDir dir;
  test::WriteFile(dir.File("file"), "in the way");
  for (const std::string& path : {dir.File("file/save.db"), std::string()}) {
    SCOPED_TRACE(path);
    test::QuietLog log;
    auto store = OpenPrefsStore(path);
    ASSERT_NE(store, nullptr);
    store->Set("Gem", 3);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->Get("Gem"), 3);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
    EXPECT_NE(Log::Lines()[0].text.find("will not be saved"), std::string::npos);
  }
  EXPECT_EQ(test::ReadFile(dir.File("file")), "in the way");
}

using test::EnvVar;

TEST(DefaultSavePathTest, FollowsTheDataHomeThenTheHomeFolder) {
  struct Case {
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::string expected;
  };
  const Case cases[] = {
      {"/data", "/home/p", "/data/hoverdig/save.db"},
      {"/data/", "/home/p", "/data/hoverdig/save.db"},
      {std::nullopt, "/home/p", "/home/p/.local/share/hoverdig/save.db"},
      {"", "/home/p", "/home/p/.local/share/hoverdig/save.db"},
      {"relative/data", "/home/p", "/home/p/.local/share/hoverdig/save.db"},
  };
  for (const Case& c : cases) {
    EnvVar data("XDG_DATA_HOME", c.dataHome);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(DefaultSavePath(), c.expected) << c.dataHome.value_or("(unset)");
  }

  // Neither set: the account's home or no save file, never the working folder.
  EnvVar data("XDG_DATA_HOME", std::nullopt);
  EnvVar home("HOME", std::nullopt);
  std::string fallback = DefaultSavePath();
  if (!fallback.empty()) {
    EXPECT_EQ(fallback.front(), '/');
    EXPECT_TRUE(fallback.ends_with("/.local/share/hoverdig/save.db")) << fallback;
  }
}

}  // namespace
}  // namespace hd
