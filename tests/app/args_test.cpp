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
  EXPECT_EQ(ParseOptions({"--scene", "tests/scenes/a.json"}).options.scenePath, "tests/scenes/a.json");
}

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
      {{"--save", "a.db", "--memory-store"}, "cannot be used together"},
  };
  for (const auto& c : cases) {
    ParseResult r = ParseOptions(c.args);
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << "got: " << r.error;
  }
}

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
  EXPECT_TRUE(s.events[0].keyDown);
  EXPECT_EQ(s.events[1].kind, ScriptEvent::Kind::Down);
  EXPECT_FLOAT_EQ(s.events[2].position.y, 400);
  EXPECT_EQ(s.events[5].kind, ScriptEvent::Kind::Resume);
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
  };
  for (const auto& c : cases) {
    InputScript s = ParseInputScript(c.text, "drive.txt");
    EXPECT_NE(s.error.find(c.expected), std::string::npos) << "got: " << s.error;
    EXPECT_TRUE(s.events.empty());
  }
  EXPECT_NE(LoadInputScript("/nonexistent/in.txt").error.find("cannot read"), std::string::npos);
}

// A bad value is quoted in part: a 10 MB line does not make a 10 MB message.
TEST(InputScriptTest, AHugeBadValueIsQuotedInPart) {
  const std::string huge(10 * 1024 * 1024, 'x');
  const InputScript s = ParseInputScript("1 " + huge + "\n", "drive.txt");
  EXPECT_NE(s.error.find("drive.txt:1: unknown event 'xxx"), std::string::npos);
  EXPECT_LT(s.error.size(), 300u);
  EXPECT_LT(ParseOptions({"--frames", huge}).error.size(), 300u);
  EXPECT_LT(ParseOptions({huge}).error.size(), 300u);
}

// Each new key name costs the input service a little on every key event
// after it (found by fuzzing): a script names a keyboard's worth at most.
TEST(InputScriptTest, AScriptNamesAKeyboardsWorthOfKeys) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "1 key k" + std::to_string(i) + " down\n";
  EXPECT_EQ(ParseInputScript(text, "keys.txt").error, "keys.txt:257: more than 256 different keys in one script");
  EXPECT_NE(ParseInputScript("1 key " + std::string(40, 'q') + " down\n", "keys.txt")
                .error.find("keys.txt:1: expected a key name of at most 32 characters"),
            std::string::npos);
  EXPECT_EQ(ParseInputScript("1 key left down\n2 key left up\n3 key LEFT down\n", "keys.txt").error, "");
}

// Only a plain file is a script: a device would be read without end, a
// folder would pass for an empty script.
TEST(InputScriptTest, OnlyAPlainFileIsAScript) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"/dev/zero", "/dev/zero: cannot read the input script: it is not a regular file"},
      {"/", "/: cannot read the input script: it is a folder, not a file"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadInputScript(c.path).error, c.expected);
}

}  // namespace
}  // namespace hd
