// --record and --replay: a recorded run replays to the same save and the
// same report; what is fed between frames and during one is labelled with
// the frame that first sees it; the window's pictures move the game in
// whole frames.
#include <gtest/gtest.h>

#include "AppRunFixture.h"
#include "app/FramePacer.h"
#include "app/FrameRunner.h"
#include "app/InputRecorder.h"
#include "core/Input.h"
#include "core/World.h"
#include "platform/input/InstallInput.h"

namespace hd {
namespace {

class ReplayTest : public AppRunFixture {
 protected:
  // Records a scripted headless run, replays the recording on a fresh save
  // of the same kind, and expects the two to end alike.
  void RecordAndReplay(Options o, const std::string& script) {
    o.headless = true;
    Write("script.txt", script);
    o.inputPath = Path("script.txt");
    o.recordPath = Path("recording.txt");
    o.reportPath = Path("recorded.json");
    if (!o.memoryStore) o.savePath = Path("recorded.db");
    ASSERT_EQ(Run(o), 0);

    Options replay;
    replay.headless = true;
    replay.memoryStore = o.memoryStore;
    if (!o.memoryStore) replay.savePath = Path("replayed.db");
    replay.replayPath = Path("recording.txt");
    replay.reportPath = Path("replayed.json");
    ASSERT_EQ(Run(replay), 0);

    recording = Read(Path("recording.txt"));
    report = Read(Path("recorded.json"));
    EXPECT_EQ(Read(Path("replayed.json")), report) << recording;
  }

  std::string recording, report;
};

TEST_F(ReplayTest, ARecordedRunOfDrivingDiggingAndAPauseReplaysToTheSameSave) {
  Options o;
  o.scene = 2;
  o.seed = 5;
  o.frames = 420;
  RecordAndReplay(o,
                  "10 down 900 160\n"
                  "11 move 900 260\n"
                  "12 move 900 380\n"
                  "150 pause\n"
                  "190 resume\n"
                  "191 move 880 380\n"
                  "330 up\n"
                  "340 key up down\n"
                  "400 key up up\n");
  EXPECT_NE(recording.find("# seed: 5\n# scene: 2\n"), std::string::npos) << recording;
  EXPECT_NE(recording.find("# version: "), std::string::npos);
  EXPECT_NE(recording.find("150 pause\n190 resume\n"), std::string::npos) << recording;
  EXPECT_NE(recording.find("\n# frames: 420\n"), std::string::npos) << recording;

  const auto recorded = Save(Path("recorded.db")), replayed = Save(Path("replayed.db"));
  EXPECT_EQ(replayed, recorded);
  bool dug = false;
  for (const auto& [key, value] : recorded) dug |= key.rfind("TILE_", 0) == 0 && value > 0;
  EXPECT_TRUE(dug) << "the run digs, so the saves have something to differ in";
}

TEST_F(ReplayTest, ARunWithAPauseAndALevelChangeReplaysAlike) {
  Options o;
  o.frames = 460;
  // Both runs on a save whose tutorial museum holds its bone, so that the
  // next-level button shows as the tutorial opens.
  for (const char* save : {"recorded.db", "replayed.db"}) {
    std::unique_ptr<PrefsStore> store = OpenPrefsStore(Path(save));
    store->Set("STATUE_PROGRESSION", 1);
    ASSERT_TRUE(store->Flush());
  }
  // From the boot scene: the tutorial's next-level button, a pause, then driving in the first level.
  RecordAndReplay(o,
                  "200 down 640 150\n"
                  "202 up\n"
                  "260 pause\n"
                  "275 resume\n"
                  "320 down 900 160\n"
                  "322 move 900 380\n"
                  "440 up\n");
  EXPECT_NE(report.find("\"scene\": 2,"), std::string::npos) << report;
  EXPECT_NE(report.find("\"FINISHED_TUTORIAL\": 1"), std::string::npos) << report;
}

TEST_F(ReplayTest, AReplayTakesItsSeedSceneAndLengthFromTheHeaderOnly) {
  Write("plain.txt", "10 down 1 2\n");
  Options o;
  o.headless = true;
  o.memoryStore = true;
  o.replayPath = Path("plain.txt");
  EXPECT_EQ(Run(o), 2) << "a script that is no recording";

  Write("short.txt", "# seed: 3\n# scene: 1\n5 key up down\n");
  o.replayPath = Path("short.txt");
  o.reportPath = Path("short.json");
  ASSERT_EQ(Run(o), 0);
  const std::string r = Read(Path("short.json"));
  EXPECT_NE(r.find("\"frames\": 6,"), std::string::npos) << "no '# frames:': up to its last event\n" << r;
  EXPECT_NE(r.find("\"scene\": 1,"), std::string::npos) << r;

  o.scene = 2;
  o.sceneGiven = true;
  o.frames = 3;
  ASSERT_EQ(Run(o), 0);
  EXPECT_NE(Read(Path("short.json")).find("\"scene\": 2,"), std::string::npos) << "the command line wins";
}

// Notes each frame what the pointer and the "w" key do, and can feed the
// pointer itself in the middle of a frame, as the bot does.
struct InputWatcher : Behaviour {
  long long feedDownAt = -1;
  std::vector<std::string> seen;
  void Update() override {
    Input& input = *world().Get<Input>();
    const long long frame = static_cast<long long>(seen.size());
    seen.push_back(std::string(input.PointerDown() ? "D" : "-") + (input.GetKey("w") ? "W" : "-") +
                   (world().paused() ? "P" : "-"));
    if (frame == feedDownAt) input.FeedPointerDown({3, 4});
  }
};

TEST(RecorderTest, EventsFedBetweenAndDuringFramesReplayInTheFramesThatSawThem) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("hoverdig-recorder-" + std::to_string(::getpid()) + ".txt"))
                               .string();
  std::vector<std::string> live;
  {
    World world;
    Input* input = InstallInput(world);
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, {7, "2", {}, "test"}, "memory", error)) << error;
    input->SetObserver(&recorder);
    auto* watcher = world.CreateObject("watcher")->AddComponent<InputWatcher>();
    watcher->feedDownAt = 2;
    const InputScript none;
    FrameRunner runner(world, none, &recorder);
    input->FeedKey("W", true);  // before the first frame, as a window's events come
    runner.RunFrame();
    runner.RunFrame();
    runner.RunFrame();  // feeds the pointer during this frame
    input->FeedPause(world, true);
    runner.RunFrame();  // paused: passes without moving
    input->FeedPause(world, false);
    input->FeedKey("w", false);
    runner.RunFrame();
    runner.RunFrame();
    input->SetObserver(nullptr);
    ASSERT_TRUE(recorder.Finish(runner.frame(), error)) << error;
    live = watcher->seen;
  }
  const InputScript script = LoadInputScript(path);
  std::filesystem::remove(path);
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.events.size(), 6u);
  EXPECT_EQ(script.events[0].frame, 0);
  EXPECT_EQ(script.events[0].key, "w") << "kept as the service keeps it";
  EXPECT_EQ(script.events[1].kind, ScriptEvent::Kind::Screen) << "the size the play screen is laid out for";
  EXPECT_EQ(script.events[1].position, Vec2(1280, 720));
  EXPECT_EQ(script.events[2].frame, 3) << "fed during frame 2: first seen by frame 3";
  EXPECT_EQ(script.events[3].frame, 3);
  EXPECT_EQ(script.events[3].kind, ScriptEvent::Kind::Pause);
  EXPECT_EQ(script.events[4].frame, 4) << "fed after the paused frame 3";
  EXPECT_EQ(script.events[5].frame, 4);
  EXPECT_EQ(script.header.seed, 7u);
  EXPECT_EQ(script.header.frames, 6);

  World world;
  InstallInput(world);
  auto* watcher = world.CreateObject("watcher")->AddComponent<InputWatcher>();
  FrameRunner runner(world, script, nullptr);
  for (int i = 0; i < 6; ++i) runner.RunFrame();
  EXPECT_EQ(watcher->seen, live);
  EXPECT_EQ(live, (std::vector<std::string>{"-W-", "-W-", "-W-", "D--", "---"}))
      << "the paused frame moved nothing; the pause let go of everything held";
}

TEST(FramePacerTest, APictureMovesTheGameByTheWholeFramesItTook) {
  const double f = FramePacer::kFrame;
  const struct {
    std::vector<double> pictures;  // seconds between pictures
    std::vector<int> frames;       // frames each one moves
  } cases[] = {
      {{f, f, f}, {1, 1, 1}},
      {{f - 0.001, f + 0.001, f - 0.0015}, {1, 1, 1}},  // a display's jitter: one a picture
      {{f / 2, f / 2, f / 2, f / 2}, {0, 1, 0, 1}},     // early pictures move nothing
      {{3 * f, 2.5 * f, 0.5 * f}, {3, 2, 1}},           // late ones catch up
      {{0.0333, 0.0334, 0.0333}, {2, 2, 2}},            // a 30 Hz display: two a picture
      {{10 * f, f}, {4, 1}},                            // too late: at most 4, the rest let go
      {{0.1, 0.1}, {4, 4}},                             // a slow machine plays slower
  };
  for (const auto& c : cases) {
    FramePacer pacer;
    std::vector<int> got;
    for (double s : c.pictures) got.push_back(pacer.FramesFor(s));
    EXPECT_EQ(got, c.frames);
  }
}

}  // namespace
}  // namespace hd
