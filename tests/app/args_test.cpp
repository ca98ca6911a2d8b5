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
  const Options phone = ParseOptions({"--size", "1080x2340"}).options;
  EXPECT_EQ(phone.width, 1080);
  EXPECT_EQ(phone.height, 2340);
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
      {{"--size"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "1080"}, "got '1080'"},
      {{"--size", "0x720"}, "got '0x720'"},
      {{"--size", "1280x72o"}, "got '1280x72o'"},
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

}  // namespace
}  // namespace hd
