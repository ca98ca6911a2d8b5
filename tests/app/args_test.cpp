// Command-line arguments and input scripts: every bad one is one clear message.
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "app/Options.h"

namespace hd {
namespace {

TEST(OptionsTest, ReadsEveryOption) {
  ParseResult r = ParseOptions({"--headless", "--scene", "3", "--frames", "120", "--seed", "9", "--save", "/tmp/x.db",
                                "--input", "in.txt", "--report", "-"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.scene, 3);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 9u);
  EXPECT_EQ(r.options.savePath, "/tmp/x.db");
  EXPECT_EQ(r.options.inputPath, "in.txt");
  EXPECT_EQ(r.options.reportPath, "-");
  // --scene takes either form: the whole number 3 above lands in scene, a file path in scenePath.
  EXPECT_EQ(ParseOptions({"--scene", "tests/scenes/a.json"}).options.scenePath, "tests/scenes/a.json");
  EXPECT_TRUE(r.options.sceneGiven && r.options.seedGiven);
  EXPECT_FALSE(ParseOptions({}).options.seedGiven);

  r = ParseOptions({"--record", "rec.txt", "--replay", "old.txt"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.recordPath, "rec.txt");
  EXPECT_EQ(r.options.replayPath, "old.txt");
  EXPECT_TRUE(ParseOptions({"--check", "--content", "c"}).options.check);

  const Options phone = ParseOptions({"--size", "1080x2340"}).options;
  EXPECT_EQ(phone.width, 1080);
  EXPECT_EQ(phone.height, 2340);
}

// Each case holds a part of the message, so the wording around it can change. Where a value was
// present but wrong, that part quotes it back: 12x must be refused whole rather than read as 12,
// and 0x720 is a width of zero, not a hexadecimal number.
TEST(OptionsTest, BadArgumentsSayWhatWasExpected) {
  const struct {
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {{"--frames"}, "--frames needs a whole number"},
      {{"--frames", "-3"}, "got '-3'"},
      {{"--frames", "12x"}, "got '12x'"},
      {{"--seed", "abc"}, "--seed needs a whole number"},
      {{"--scene"}, "--scene needs"},
      {{"--save"}, "--save needs a file path"},
      {{"--report"}, "--report needs"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--size"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "1080"}, "got '1080'"},
      {{"--size", "0x720"}, "got '0x720'"},
      {{"--size", "1280x72o"}, "got '1280x72o'"},
      {{"--save", "a.db", "--memory-store"}, "cannot be used together"},
      {{"--record"}, "--record needs a file path"},
      {{"--replay", "a.txt", "--input", "b.txt"}, "--replay and --input cannot be used together"},
      {{"--check", "--scene", "2"}, "--check takes no other option than --content DIR"},
  };
  for (const auto& c : cases) {
    ParseResult r = ParseOptions(c.args);
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << "got: " << r.error;
  }
}

TEST(OptionsTest, ASafeAreaIsFourWholePixelNumbers) {
  ParseResult good = ParseOptions({"--safe-area", "0,80,1280,560"});
  ASSERT_EQ(good.error, "");
  ASSERT_TRUE(good.options.safeArea);
  EXPECT_EQ(*good.options.safeArea, (std::array<float, 4>{0, 80, 1280, 560}));
  EXPECT_FALSE(ParseOptions({}).options.safeArea);  // none: the whole window
  // A wrong count, a zero width, a negative height, letters, a fraction and an empty value get the
  // same message. 1280.5 must not pass, although the numbers are stored as floats.
  for (const char* bad : {"1,2,3", "1,2,3,4,5", "0,0,0,720", "0,0,1280,-1", "a,b,c,d", "0,0,1280.5,720", ""}) {
    ParseResult r = ParseOptions({"--safe-area", bad});
    EXPECT_NE(r.error.find("--safe-area needs X,Y,W,H"), std::string::npos) << bad << ": " << r.error;
  }
  EXPECT_NE(ParseOptions({"--safe-area"}).error.find("--safe-area needs"), std::string::npos);
}

// The line for frame 5 stands after the one for frame 12 but comes out first, so the six events
// run 5, 10, 12, 300, 301, 302. The comment line and the blank line add none.
TEST(InputScriptTest, ReadsEventsInFrameOrderAndSkipsComments) {
  InputScript s = ParseInputScript(
      "# drive forward\n"
      "10 down 640 200\n"
      "12 move 640 400   # drag up\n"
      "\n"
      "5 key up down\n"
      "300 up\n"
      "301 pause\n"
      "302 resume\n",
      "drive.txt");
  ASSERT_EQ(s.error, "");
  ASSERT_EQ(s.events.size(), 6u);
  EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::Key);
  EXPECT_EQ(s.events[0].key, "up");
  // In "5 key up down" the key's name is up and down is its state; read the other way round, this
  // would be a release.
  EXPECT_TRUE(s.events[0].keyDown);
  EXPECT_EQ(s.events[1].kind, ScriptEvent::Kind::Down);
  EXPECT_FLOAT_EQ(s.events[2].position.y, 400);
  EXPECT_EQ(s.events[5].kind, ScriptEvent::Kind::Resume);
}

TEST(InputScriptTest, ARecordingsHeaderAndLinesReadBackExactly) {
  InputScript s = ParseInputScript(
      "# hoverdig recording: replay it with hoverdig --replay x\n"
      "# version: 0.1.0\n"
      "# seed: 18446744073709551615\n"
      "# scene: scenes/demo.json\n"
      "0 screen 2560 1440\n"
      "3 key left shift down\n"
      "# frames: 90\n",
      "rec.txt");
  ASSERT_EQ(s.error, "");
  // The largest 64-bit unsigned value, 2^64 - 1: a parse through a signed 64-bit integer or a
  // double could not hold it.
  EXPECT_EQ(s.header.seed, 18446744073709551615u);
  EXPECT_EQ(s.header.scene, "scenes/demo.json");
  EXPECT_EQ(s.header.frames, 90);
  EXPECT_EQ(s.header.version, "0.1.0");
  // The # lines add no event, so only screen and key remain of the seven lines.
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::Screen);
  EXPECT_FLOAT_EQ(s.events[0].position.y, 1440);
  EXPECT_EQ(s.events[1].key, "left shift") << "a key name may hold a space";

  // Every float a pointer can be at reads back as itself.
  std::string text;
  // Six significant digits would turn 123456.79 into 123457, and six fixed decimals would turn
  // 1e-7 into 0, so the formatter must write enough digits for each float to survive.
  for (float x : {0.1f, 1e-7f, 123456.79f, 639.5f, -3.25f}) {
    ScriptEvent e;
    e.frame = 4;
    e.kind = ScriptEvent::Kind::Move;
    e.position = {x, 720 - x};
    std::string line;
    ASSERT_TRUE(FormatScriptEvent(e, line));
    text += line + "\n";
  }
  ScriptEvent hash;
  hash.kind = ScriptEvent::Kind::Key;
  // A # starts a comment in a script, so a key of that name would be lost when read back; the
  // formatter has to return false instead.
  hash.key = "#";
  std::string line;
  EXPECT_FALSE(FormatScriptEvent(hash, line)) << "no line can hold it";
  s = ParseInputScript(text, "moves.txt");
  // All five events carry frame 4, so the indices below hold only if events of one frame keep
  // their written order.
  ASSERT_EQ(s.events.size(), 5u) << s.error;
  // Compared with EXPECT_EQ because EXPECT_FLOAT_EQ would also accept a neighbouring float.
  EXPECT_EQ(s.events[2].position.x, 123456.79f);
  EXPECT_EQ(s.events[1].position.x, 1e-7f);
  EXPECT_EQ(s.events[1].position.y, 720 - 1e-7f);
}

TEST(InputScriptTest, BadLinesNameTheFileAndLine) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"x down 1 2\n", "drive.txt:1: expected a frame number"},
      {"1 down 1\n", "drive.txt:1: expected 'FRAME down X Y'"},
      {"\n\n2 jump\n", "drive.txt:3: unknown event 'jump'"},
      {"3 key w sideways\n", "expected 'FRAME key NAME down|up'"},
      {"4 up now\n", "expected nothing after 'up'"},
      {"5\n", "expected an event"},
      {"# seed: many\n", "drive.txt:1: expected '# seed: N'"},
      {"1 screen 0 720\n", "expected 'FRAME screen WIDTH HEIGHT'"},
      {"# frames: -2\n", "expected '# frames: N'"},
  };
  for (const auto& c : cases) {
    InputScript s = ParseInputScript(c.text, "drive.txt");
    EXPECT_NE(s.error.find(c.expected), std::string::npos) << "got: " << s.error;
    // One bad line leaves no events at all, so a caller cannot play half a script.
    EXPECT_TRUE(s.events.empty());
  }
  EXPECT_NE(LoadInputScript("/nonexistent/in.txt").error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace hd
