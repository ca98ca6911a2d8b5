// The three analytics services: what each call records, and the outbox file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/World.h"
#include "platform/analytics/InstallAnalytics.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

// Makes a uniquely named folder for one test and removes it with its contents when the object
// goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "hd_analytics_XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern must be a writable string and afterwards
    // holds the real name. It returns null on failure, which leaves path_ empty.
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempDir() {
    // The error_code overload reports a failed removal through ec, so the destructor does not
    // throw over it.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (fs::path(path_) / name).string(); }

 private:
  std::string path_;
};

// A file that cannot be opened gives an empty list, so a missing outbox shows up as a wrong line
// count. Line ends are stripped.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// 2024-05-01T12:00:00.250Z
std::chrono::system_clock::time_point FixedTime() {
  // 1714564800 whole seconds since 1970 give 12:00:00 on that day, and the remaining 250 ms give
  // the .250.
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(1714564800250LL));
}

// The calls the game makes when a level ends won, and a few more.
void SendSample(World& world) {
  // The services must already be installed in the world, as the results of Get are used unchecked.
  // The order of the calls has to match kSampleBodies line by line.
  world.Get<GameplayAnalyticsService>()->Initialize();
  world.Get<GameplayAnalyticsService>()->ProgressionEvent(ProgressionStatus::Start, "3");
  world.Get<GameplayAnalyticsService>()->DesignEvent("Upgrade:Level3:Power:2");
  world.Get<AttributionService>()->TrackEvent("af_level_achieved", {{"af_level", "7"}});
  world.Get<GameplayAnalyticsService>()->ProgressionEvent(ProgressionStatus::Complete, "7");
  world.Get<EventLogService>()->LogEvent(EventLogService::kLevelCompleted, {{"LEVEL_NUMBER", 7}});
}

// Each body lacks its opening brace, so a test can put either a bare brace or a brace and the time
// in front. The level is quoted where it was sent as text and bare in the last line, where it was
// sent as the number 7.
const std::vector<std::string> kSampleBodies = {
    R"("service": "game_analytics", "event": "initialize", "params": {}})",
    R"("service": "game_analytics", "event": "progression", "params": {"status": "start", "progression": "3"}})",
    R"("service": "game_analytics", "event": "design", "params": {"eventId": "Upgrade:Level3:Power:2"}})",
    R"("service": "attribution", "event": "af_level_achieved", "params": {"af_level": "7"}})",
    R"("service": "game_analytics", "event": "progression", "params": {"status": "complete", "progression": "7"}})",
    R"("service": "event_log", "event": "level_completed", "params": {"LEVEL_NUMBER": 7}})",
};

class AnalyticsTest : public ::testing::Test {
 protected:
  // The log is shared by the tests, so it is cleared before each one to make the warning counts
  // its own.
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  // Being a fixture member, the folder outlives the worlds and outboxes local to a test body,
  // which may still write as they are destroyed.
  TempDir dir;
};

TEST_F(AnalyticsTest, RecorderKeepsEachCallWithItsTexts) {
  World world;
  AnalyticsRecorder& recorder = InstallAnalyticsRecorder(world);
  SendSample(world);
  std::vector<std::string> expected;
  for (const std::string& body : kSampleBodies) expected.push_back("{" + body);
  EXPECT_EQ(recorder.Lines(), expected);
  // ASSERT ends the test here if calls are missing, before they are indexed.
  ASSERT_EQ(recorder.calls().size(), 6u);
  EXPECT_EQ(recorder.calls()[2].Param("eventId"), "Upgrade:Level3:Power:2");
  // Param gives texts, so the number 7 reads back as "7"; an absent key gives an empty text.
  EXPECT_EQ(recorder.calls()[5].Param("LEVEL_NUMBER"), "7");
  EXPECT_EQ(recorder.calls()[5].Param("missing"), "");
}

// A game on a throw-away store records for as long as it runs: the oldest
// calls go, the newest stay in order.
TEST_F(AnalyticsTest, RecorderKeepsOnlyTheMostRecentCalls) {
  AnalyticsRecorder recorder;
  // Were kKept 10, 35 calls numbered 0 to 34 would be sent and 25 to 34 kept, so the front is sent
  // - kKept and the back is sent - 1.
  const size_t sent = AnalyticsRecorder::kKept * 3 + 5;
  for (size_t i = 0; i < sent; ++i)
    recorder.Record(AnalyticsCall::Progression(ProgressionStatus::Start, std::to_string(i)));
  ASSERT_EQ(recorder.calls().size(), AnalyticsRecorder::kKept);
  EXPECT_EQ(recorder.calls().front().Param("progression"), std::to_string(sent - AnalyticsRecorder::kKept));
  EXPECT_EQ(recorder.calls().back().Param("progression"), std::to_string(sent - 1));
}

TEST_F(AnalyticsTest, TextsAreEscapedAsJson) {
  struct Case {
    const char* name;
    std::string text, json;
  };
  const Case cases[] = {
      {"plain", "Used:Level2:Powerup:Bomb", R"("Used:Level2:Powerup:Bomb")"},
      {"quote and backslash", R"(say "hi" \ bye)", R"("say \"hi\" \\ bye")"},
      {"line breaks and tab", "a\nb\r\tc", R"("a\nb\r\tc")"},
      {"other control bytes", std::string("x\x01y\x1f", 4), R"("x\u0001y\u001f")"},
      {"UTF-8 kept", "Cr\xc3\xa2ne \xe2\x82\xac \xf0\x9f\xa6\x96", "\"Cr\xc3\xa2ne \xe2\x82\xac \xf0\x9f\xa6\x96\""},
      {"stray byte", "a\xff" "b", R"("a\ufffdb")"},
      {"cut short", "a\xe2\x82", R"("a\ufffd\ufffd")"},
      {"overlong", "\xc0\xaf", R"("\ufffd\ufffd")"},
      {"surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // AppendJsonString adds to out, quotes included, so each case starts from an empty string.
    std::string out;
    AppendJsonString(out, c.text);
    EXPECT_EQ(out, c.json);
  }
  // Keys and event names are escaped too.
  EXPECT_EQ(FormatCall(AnalyticsCall::EventLog("a\"b", {{"k\n", -3}})),
            R"({"service": "event_log", "event": "a\"b", "params": {"k\n": -3}})");
}

TEST_F(AnalyticsTest, OutboxAppendsOneTimedLinePerCall) {
  const std::string path = dir.File("save/analytics-outbox.jsonl");  // its folder is made too
  // Each run has its own world and outbox on the same path, so twelve lines are expected: the six
  // sample calls twice.
  for (int run = 0; run < 2; ++run) {
    World world;
    // The clock is passed in, which makes the time text predictable. The test keeps its own shared
    // pointer so that it can drain the outbox after handing it over.
    auto outbox = std::make_shared<AnalyticsOutbox>(path, FixedTime);
    InstallAnalyticsServices(world, outbox);
    SendSample(world);
    outbox->Drain();
  }  // the second run appends to the first
  std::vector<std::string> expected;
  for (int run = 0; run < 2; ++run)
    for (const std::string& body : kSampleBodies) expected.push_back(R"({"time": "2024-05-01T12:00:00.250Z", )" + body);
  EXPECT_EQ(ReadLines(path), expected);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
}

TEST_F(AnalyticsTest, GameInstallWritesBesideTheSaveAndFlushesOnTeardown) {
  const std::string save = dir.File("hoverdig/save.db");
  const std::string path = OutboxPathBeside(save);
  EXPECT_EQ(path, dir.File("hoverdig/analytics-outbox.jsonl"));
  {
    World world;
    InstallAnalytics(world, path);
    for (int i = 0; i < 50; ++i) world.Get<GameplayAnalyticsService>()->DesignEvent("Used:Level1:Powerup:" + std::to_string(i));
  }  // no drain: the world's end writes what is left
  const std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_NE(lines.back().find(R"("eventId": "Used:Level1:Powerup:49"}})"), std::string::npos);
  // rfind from position 0 tests for a prefix. No clock is passed to InstallAnalytics here, so the
  // time itself is not compared.
  EXPECT_EQ(lines.back().rfind(R"({"time": ")", 0), 0u);
  // No save path means no outbox path.
  EXPECT_EQ(OutboxPathBeside(""), "");
}

TEST_F(AnalyticsTest, UnwritableOutboxWarnsOnceKeepsTheCallsAndWritesThemLater) {
  // A plain file stands where the path needs a folder, so neither the folder nor the outbox can be
  // created. Unlike a permission bit, this stops the superuser too.
  const std::string blocker = dir.File("blocker");
  std::ofstream(blocker) << "a file where the outbox folder should be";
  const std::string path = blocker + "/analytics-outbox.jsonl";
  World world;
  auto outbox = std::make_shared<AnalyticsOutbox>(path, FixedTime);
  InstallAnalyticsServices(world, outbox);
  auto* analytics = world.Get<GameplayAnalyticsService>();
  analytics->DesignEvent("first");
  outbox->Drain();
  // The second failed drain must add no further warning, and both calls stay held in memory.
  analytics->DesignEvent("second");
  outbox->Drain();
  world.Tick(0.016f);  // the game goes on
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(Log::Contains("Analytics outbox " + path + " cannot be written"));

  // With the blocker gone the outbox makes the folder itself, and one drain writes the two held
  // calls ahead of the new one.
  fs::remove(blocker);
  analytics->DesignEvent("third");
  outbox->Drain();
  const std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"first\""), std::string::npos);
  EXPECT_NE(lines[2].find("\"third\""), std::string::npos);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
}

TEST_F(AnalyticsTest, WhileUnwritableOnlyTheNewestCallsAreKept) {
  const std::string blocker = dir.File("blocker");
  std::ofstream(blocker) << "x";
  const std::string path = blocker + "/outbox.jsonl";
  auto outbox = std::make_shared<AnalyticsOutbox>(path, FixedTime);
  const int total = static_cast<int>(AnalyticsOutbox::kCapacity) + 100;
  for (int i = 0; i < total; ++i) outbox->Record(AnalyticsCall::Design(std::to_string(i)));
  outbox->Drain();
  EXPECT_TRUE(Log::Contains("is full; the oldest events are dropped"));
  fs::remove(blocker);
  outbox->Record(AnalyticsCall::Design(std::to_string(total)));
  outbox->Drain();
  const std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), AnalyticsOutbox::kCapacity);
  // Calls 0 to total are kCapacity + 101 in number, so 0 to 100 are dropped and 101 is the oldest
  // left.
  const int oldestKept = total + 1 - static_cast<int>(AnalyticsOutbox::kCapacity);
  // The quotes are part of the search text so that 101 cannot match inside a longer number such as
  // 1101.
  auto quoted = [](int n) {
    std::string q = std::to_string(n);
    q.insert(q.begin(), '"');
    q.push_back('"');
    return q;
  };
  EXPECT_NE(lines.front().find(quoted(oldestKept)), std::string::npos);
  EXPECT_NE(lines.back().find(quoted(total)), std::string::npos);
}

TEST_F(AnalyticsTest, NoOutboxPathKeepsNothingQuietly) {
  World world;
  // An empty path still installs the services, so callers can log as usual; recording and draining
  // must simply raise no warning.
  AnalyticsOutbox& outbox = InstallAnalytics(world, "");
  world.Get<EventLogService>()->LogEvent(EventLogService::kLevelCompleted, {{"LEVEL_NUMBER", 1}});
  outbox.Drain();
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace hd
