// The game killed at random moments of play: after every kill the save
// passes SQLite's integrity check, holds what finished flushes had written,
// and the game starts on it without an error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace hd {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int>;

// The bot plays. Every other kill comes on a fresh save (the store made,
// the first tiles saved); the others on a save the bot left holding the
// tutorial's bone, so that the level end falls inside the window of the
// kill. HD_CRASH_KILLS sets the number of kills for a longer run by hand.
constexpr int kKills = 24;
constexpr int kPreparedFrames = 1000;  // the bone picked up, not yet delivered

int Kills() {
  const char* given = std::getenv("HD_CRASH_KILLS");
  return given && std::atoi(given) > 0 ? std::atoi(given) : kKills;
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& out) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// What another reader finds in the file right now: what finished flushes
// wrote. Read-only, so the file is not changed by looking at it.
std::optional<Values> Committed(const std::string& path) {
  sqlite3* db = nullptr;
  std::optional<Values> values;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 200);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
      Values v;
      int rc;
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        v[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int(stmt, 1);
      if (rc == SQLITE_DONE) values = std::move(v);
    } else if (std::string(sqlite3_errmsg(db)).rfind("no such table", 0) == 0) {
      values = Values{};  // killed before the store's table was made: an empty store
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return values;
}

// The save and its side files copied, as the next start would find them:
// opened for writing, the copy has a killed transaction rolled back or its
// log replayed, while the save itself is left for the start to meet.
std::string CopyForReading(const std::string& path, const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string copy = (dir / "save.db").string();
  for (const char* suffix : {"", "-wal", "-journal"})
    if (fs::exists(path + suffix)) fs::copy_file(path + suffix, copy + suffix);
  return copy;
}

// Opened for writing, as the game opens it: a hot journal is rolled back first.
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 200);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else
      verdict += std::string(": ") + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return verdict;
}

int Get(const Values& v, const std::string& key) {
  auto it = v.find(key);
  return it == v.end() ? 0 : it->second;
}

// The level counters only grow, and within one level no tile or gate
// comes back; `currencies`: nor does any currency shrink (no spending).
void ExpectNotBehind(const Values& earlier, const Values& later, bool currencies) {
  for (const char* key : {"CURRENT_LEVEL", "FINISHED_TUTORIAL"}) EXPECT_GE(Get(later, key), Get(earlier, key)) << key;
  if (currencies) {
    for (const char* key : {"Cash", "Gem", "Bone"}) EXPECT_GE(Get(later, key), Get(earlier, key)) << key;
  }
  if (Get(later, "CURRENT_LEVEL") != Get(earlier, "CURRENT_LEVEL")) return;
  EXPECT_EQ(Get(later, "LEVEL_INDEX"), Get(earlier, "LEVEL_INDEX"));
  for (const auto& [key, value] : earlier) {
    const bool perObject = key.rfind("TILE_", 0) == 0 || key.rfind("DESTRUCTABLE_", 0) == 0;
    if (perObject) {
      EXPECT_GE(Get(later, key), value) << key;
    }
  }
}

TEST(CrashDurabilityTest, AKillAtAnyMomentLosesNothingThatWasSaved) {
  const fs::path dir = fs::temp_directory_path() / ("hoverdig-crash-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string save = (dir / "save.db").string();
  const std::string game = HD_GAME_BINARY;
  const std::vector<std::string> play = {game, "--headless", "--bot", "--content", HD_CONTENT_DIR, "--save", save,
                                         "--frames", "100000"};
  const std::vector<std::string> start = {game, "--headless", "--content", HD_CONTENT_DIR, "--save", save,
                                          "--frames", "2", "--report", "-"};
  const fs::path prepared = dir / "prepared";
  fs::create_directories(prepared);
  {
    std::vector<std::string> prepare = play;
    prepare.back() = std::to_string(kPreparedFrames);
    const pid_t pid = Spawn(prepare, (dir / "play.out").string());
    ASSERT_GT(pid, 0);
    Wait(pid);  // the bot gives up or not: the save is what counts
    for (const char* suffix : {"", "-wal", "-shm"})
      if (fs::exists(save + suffix)) fs::rename(save + suffix, prepared / ("save.db" + std::string(suffix)));
    ASSERT_TRUE(fs::exists(prepared / "save.db"));
    const std::optional<Values> held = Committed(CopyForReading((prepared / "save.db").string(), dir / "copy"));
    ASSERT_TRUE(held);
    ASSERT_LT(Get(*held, "CURRENT_LEVEL"), 2) << "the bot got past the level end sooner: lower kPreparedFrames";
  }

  std::mt19937 random(20240613);  // the same moments on every run of the test
  std::uniform_int_distribution<int> freshMs(50, 1200), preparedMs(400, 2200);
  int looked = 0;
  bool progressSeen = false;

  const int kills = Kills();
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save + suffix);
    const bool onPrepared = kill % 2 == 1;
    if (onPrepared) {
      for (const auto& file : fs::directory_iterator(prepared))
        fs::copy_file(file.path(), dir / file.path().filename(), fs::copy_options::overwrite_existing);
    }

    const pid_t pid = Spawn(play, (dir / "play.out").string());
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(onPrepared ? preparedMs(random) : freshMs(random)));
    // Frozen, the game starts no flush: what a reader finds now must be in
    // the file after the kill. A flush it was inside (written, not yet
    // shown to readers) may be there too: the one step past what was seen.
    ::kill(pid, SIGSTOP);
    int stopped = 0;
    waitpid(pid, &stopped, WUNTRACED);
    const std::optional<Values> committed = fs::exists(save) ? Committed(save) : std::nullopt;
    ::kill(pid, SIGKILL);
    Wait(pid);
    if (!fs::exists(save)) continue;  // killed before the store was made

    const std::string copy = CopyForReading(save, dir / "copy");
    EXPECT_EQ(IntegrityCheck(copy), "ok");
    const std::optional<Values> afterKill = Committed(copy);
    ASSERT_TRUE(afterKill);
    if (committed) {
      ++looked;
      if (*afterKill != *committed) {
        SCOPED_TRACE("a flush the kill came inside");
        ExpectNotBehind(*committed, *afterKill, false);
      }
      progressSeen |= Get(*committed, "CURRENT_LEVEL") >= 2;  // past the tutorial's level end
    }

    const std::string report = (dir / "start.json").string();
    const pid_t starter = Spawn(start, report);
    ASSERT_GT(starter, 0);
    EXPECT_EQ(Wait(starter), 0);
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(std::regex_search(text.str(), std::regex("\"error\": 0\\b"))) << text.str();
    const std::optional<Values> afterStart = Committed(save);
    ASSERT_TRUE(afterStart);
    SCOPED_TRACE("after the restart");
    ExpectNotBehind(*afterKill, *afterStart, true);
  }
  EXPECT_GT(looked, kills / 2);
  EXPECT_TRUE(progressSeen);  // else no kill came after the level end
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hd
