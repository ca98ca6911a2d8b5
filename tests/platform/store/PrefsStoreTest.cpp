// What every store must do, the memory one and the save file alike.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "StoreTestSupport.h"
#include "platform/store/PrefsStores.h"

namespace hd {
namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;

// Holds two PrefsStore implementations to the same expectations, so that code written against the
// interface behaves alike on memory and on SQLite. Each row of kKinds gives an opener and says
// whether values outlive the store object, and gtest runs both test bodies once per row. The rows
// differ in a single expectation: what a second store at the same path finds after the first has
// closed.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<PrefsStore>(const std::string& path)> open;
  bool keepsValues;  // what a reopen at the same path gives back
};

const StoreKind kKinds[] = {
    {"Memory", [](const std::string&) { return std::make_unique<MemoryPrefsStore>(); }, false},
    {"Sqlite", [](const std::string& path) -> std::unique_ptr<PrefsStore> { return SqlitePrefsStore::Open(path).store; }, true},
};

class PrefsStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  // The path is the same for the whole test, because dir lives as long as the fixture, so a second
  // call is a reopen of the first store's file.
  std::unique_ptr<PrefsStore> Open() {
    auto store = GetParam().open(dir.File("save.db"));
    EXPECT_NE(store, nullptr);
    return store;
  }
  test::TempDir dir;
};

TEST_P(PrefsStoreTest, SetGetHasDeleteWithAndWithoutFlush) {
  for (bool flush : {false, true}) {
    SCOPED_TRACE(flush ? "flushed" : "pending");
    auto store = Open();
    auto step = [&] {
      if (flush) {
        EXPECT_TRUE(store->Flush());
      }
    };
    EXPECT_FALSE(store->Has("LEVEL_INDEX"));
    EXPECT_EQ(store->Get("LEVEL_INDEX"), 0);
    EXPECT_EQ(store->Get("LEVEL_INDEX", 3), 3);

    store->Set("LEVEL_INDEX", 4);
    step();
    EXPECT_TRUE(store->Has("LEVEL_INDEX"));
    EXPECT_EQ(store->Get("LEVEL_INDEX", 3), 4);

    store->Set("LEVEL_INDEX", 0);  // a stored 0 is present, not absent
    store->Set("TILE_0", 1);
    step();
    EXPECT_TRUE(store->Has("LEVEL_INDEX"));
    EXPECT_EQ(store->Get("LEVEL_INDEX", 3), 0);

    store->Delete("LEVEL_INDEX");
    store->Delete("NEVER_SET");
    step();
    EXPECT_FALSE(store->Has("LEVEL_INDEX"));
    EXPECT_EQ(store->Get("LEVEL_INDEX", 3), 3);
    EXPECT_EQ(store->All(), (Entries{{"TILE_0", 1}}));

    store->Set("LEVEL_INDEX", 9);  // set again after a delete
    step();
    EXPECT_EQ(store->Get("LEVEL_INDEX"), 9);
    // Both passes use one save.db, so the first must leave it empty: a surviving LEVEL_INDEX would
    // fail the Has check that opens the second pass.
    store->Delete("LEVEL_INDEX");
    store->Delete("TILE_0");
    step();
  }
}

// Keys are data, never SQL; values use the whole 32-bit range.
TEST_P(PrefsStoreTest, KeysAreStoredVerbatimAndValuesKeepTheirFullRange) {
  // The explicit length 8 keeps the bytes after the NUL; without it the key would be just "nul",
  // which the Has check below expects to be absent.
  const Entries entries = {
      {"", 1},
      {std::string("nul\0byte", 8), 2},
      {"\"double\" and 'single' quotes", INT32_MIN},
      {"Cash", INT32_MAX},
      {"a; b; c", -1},
      {"cash", 7},  // keys are case-sensitive
      {"x'); DROP TABLE prefs; --", 3},
      {"x' OR '1'='1", 4},
      {"\xF0\x9F\xA6\x96 bone", 5},
      {"%_ LIKE patterns", 6},
  };
  {
    auto store = Open();
    for (const auto& [key, value] : entries) store->Set(key, value);
    EXPECT_TRUE(store->Flush());
    for (const auto& [key, value] : entries) EXPECT_EQ(store->Get(key, 42), value) << key;
    EXPECT_FALSE(store->Has("x"));
    EXPECT_FALSE(store->Has("nul"));

    // Strings compare by unsigned byte, so the empty key sorts first and the one starting with
    // 0xF0 last; All() must give that order.
    Entries sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(store->All(), sorted);
  }
  auto reopened = Open();
  Entries expected = GetParam().keepsValues ? entries : Entries{};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(reopened->All(), expected);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hd
