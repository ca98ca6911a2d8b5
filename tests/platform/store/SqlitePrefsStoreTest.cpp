// When changes reach the save file, and what happens when they cannot.
#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "platform/store/PrefsStores.h"

namespace hd {
namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;

class SqlitePrefsStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<SqlitePrefsStore> Open() {
    auto opened = SqlitePrefsStore::Open(path);
    EXPECT_NE(opened.store, nullptr) << opened.reason;
    return std::move(opened.store);
  }
  // What a fresh reader finds in the file right now.
  Entries OnDisk() { return Open()->All(); }

  test::QuietLog log;
  test::TempDir dir;
  std::string path = dir.File("save.db");
};

TEST_F(SqlitePrefsStoreTest, ChangesReachTheFileOnlyAtFlush) {
  auto store = Open();
  store->Set("MACHINE_FUEL_BAR", 120);
  store->Set("TILE_3", 1);
  EXPECT_EQ(OnDisk(), Entries{});
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(OnDisk(), (Entries{{"MACHINE_FUEL_BAR", 120}, {"TILE_3", 1}}));

  store->Set("MACHINE_FUEL_BAR", 110);
  store->Delete("TILE_3");
  EXPECT_EQ(OnDisk(), (Entries{{"MACHINE_FUEL_BAR", 120}, {"TILE_3", 1}}));
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(OnDisk(), (Entries{{"MACHINE_FUEL_BAR", 110}}));

  // A delete followed by a set of the same key before the flush keeps the set.
  store->Delete("MACHINE_FUEL_BAR");
  store->Set("MACHINE_FUEL_BAR", 5);
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(OnDisk(), (Entries{{"MACHINE_FUEL_BAR", 5}}));
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SqlitePrefsStoreTest, ClosingTheStoreFlushesWhatIsPending) {
  {
    auto store = Open();
    store->Set("CURRENT_LEVEL", 2);
    store->Flush();
    store->Set("CURRENT_LEVEL", 3);
    store->Set("Cash", 250);
    store->Delete("MISSING");
  }
  EXPECT_EQ(OnDisk(), (Entries{{"CURRENT_LEVEL", 3}, {"Cash", 250}}));
}

TEST_F(SqlitePrefsStoreTest, AFailedFlushKeepsEveryChangeAndTheNextOneWritesThem) {
  {
    auto store = Open();
    store->Set("KEEP", 1);
    store->Set("GONE", 1);
    store->Flush();
  }
  auto store = Open();
  store->Set("KEEP", 2);
  store->Delete("GONE");
  {
    test::RawDb other(path);
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // holds the write lock
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->Get("KEEP"), 2);
    EXPECT_FALSE(store->Has("GONE"));
  }
  EXPECT_EQ(Log::Count(LogLevel::Error), 1u);  // one line for the run of failures
  EXPECT_TRUE(Log::Contains(path));
  EXPECT_EQ(OnDisk(), (Entries{{"GONE", 1}, {"KEEP", 1}}));

  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(OnDisk(), (Entries{{"KEEP", 2}}));
}

// Rows another writer left behind with a value the game cannot hold are one
// key's loss, not the whole save's.
TEST_F(SqlitePrefsStoreTest, UnreadableRowsAreSkippedAndTheRestIsKept) {
  {
    test::RawDb raw(path);
    ASSERT_TRUE(raw.Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
        "INSERT INTO prefs VALUES('GOOD', 7), ('WORDS', 'seven'), ('HUGE', 4294967296), ('HALF', 1.5);"));
  }
  auto opened = SqlitePrefsStore::Open(path);
  ASSERT_NE(opened.store, nullptr) << opened.reason;
  EXPECT_EQ(opened.store->All(), (Entries{{"GOOD", 7}}));
  EXPECT_NE(opened.warning.find("3 row(s)"), std::string::npos) << opened.warning;

  opened.store->Set("HUGE", 1);  // writing the key replaces the bad row
  opened.store->Delete("WORDS");
  opened.store.reset();
  auto reopened = SqlitePrefsStore::Open(path);
  EXPECT_EQ(reopened.store->All(), (Entries{{"GOOD", 7}, {"HUGE", 1}}));
  EXPECT_NE(reopened.warning.find("1 row(s)"), std::string::npos) << reopened.warning;  // HALF is still there
}

}  // namespace
}  // namespace hd
