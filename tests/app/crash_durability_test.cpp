// The game killed at random moments of play: after every kill the save
// passes SQLite's integrity check, the game starts on it without an error,
// and nothing a finished flush had written has gone backwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// Presses the next-level button in the tutorial, then drives about and digs
// with the arrow keys; every run also passes a level end.
constexpr const char* kScript =
    "200 down 640 150\n202 up\n"
    "300 key up down\n600 key up up\n600 key left down\n640 key left up\n640 key up down\n"
    "900 key up up\n900 key right down\n960 key right up\n960 key up down\n1400 key up up\n";

constexpr int kKills = 30;
constexpr int kKillsPerSave = 10;  // then a fresh save, so the tutorial and its level end come again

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
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return values;
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return verdict;
}

int Get(const Values& v, const std::string& key) {
  auto it = v.find(key);
  return it == v.end() ? 0 : it->second;
}

// `later` may not be older than `earlier`: the level counters only grow,
// and within one level so do the gold, the gems and every tile's state.
void ExpectNotBehind(const Values& earlier, const Values& later, const std::string& when) {
  SCOPED_TRACE(when);
  for (const char* key : {"CURRENT_LEVEL", "FINISHED_TUTORIAL", "Cash", "Gem"})
    EXPECT_GE(Get(later, key), Get(earlier, key)) << key;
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
  const std::string script = (dir / "play.txt").string();
  std::ofstream(script) << kScript;
  const std::string game = HD_GAME_BINARY;
  const std::vector<std::string> play = {game, "--headless", "--content", HD_CONTENT_DIR, "--save", save,
                                         "--frames", "3000", "--input", script};
  const std::vector<std::string> start = {game, "--headless", "--content", HD_CONTENT_DIR, "--save", save,
                                          "--frames", "2", "--report", "-"};
  std::mt19937 random(20240613);  // the same moments on every run of the test
  std::uniform_int_distribution<int> delayMs(50, 2500);
  int snapshots = 0;
  bool progressSeen = false;

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    if (kill % kKillsPerSave == 0)
      for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(save + suffix);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random));
    const pid_t pid = Spawn(play, (dir / "play.out").string());
    ASSERT_GT(pid, 0);
    // Looking at the file from outside while the game plays: the last
    // look before the kill is what finished flushes had written by then.
    Values seen;
    while (std::chrono::steady_clock::now() < deadline) {
      if (fs::exists(save)) {
        if (std::optional<Values> v = Committed(save)) {
          seen = std::move(*v);
          ++snapshots;
          // The play got far enough to save something worth keeping.
          progressSeen |= Get(seen, "CURRENT_LEVEL") >= 2;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    ::kill(pid, SIGKILL);
    Wait(pid);
    if (!fs::exists(save)) continue;  // killed before the store was made

    EXPECT_EQ(IntegrityCheck(save), "ok");
    const std::optional<Values> afterKill = Committed(save);
    ASSERT_TRUE(afterKill);
    ExpectNotBehind(seen, *afterKill, "after the kill");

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
    ExpectNotBehind(*afterKill, *afterStart, "after the restart");
  }
  EXPECT_GT(snapshots, 0);
  EXPECT_TRUE(progressSeen);  // else the kills only ever met an empty save
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hd
