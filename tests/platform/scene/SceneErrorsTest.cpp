// Every fault in a scene file gives one message naming the file, the JSON
// path and what was expected, and nothing is made.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "SceneTestTypes.h"
#include "core/Log.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/SceneManagerImpl.h"

namespace hd::scenetest {
namespace {

const std::string kContent = HD_TESTS_DIR "/scenes";

struct ErrorCase {
  const char* fixture;  // under tests/scenes/errors
  const char* where;    // "<file>: <json path>" the message starts with
  const char* what;     // part of what it says is wrong
};

const ErrorCase kCases[] = {
    {"malformed.json", "errors/malformed.json: line 2, column 18", "malformed JSON"},
    {"unknown_type.json", "errors/unknown_type.json: objects[0].components[1].type", "unknown component type \"Nope\""},
    {"unknown_field.json", "errors/unknown_field.json: objects[0].components[0].defultCount",
     "Gadget has no field \"defultCount\""},
    {"unknown_key.json", "errors/unknown_key.json: objects[0].colour", "unknown key"},
    {"wrong_type.json", "errors/wrong_type.json: objects[1].children[0].components[0].count",
     "expected a whole number, got 1.5"},
    {"wrong_type_list.json", "errors/wrong_type_list.json: objects[0].components[0].slots[1].count",
     "expected a whole number, got true"},
    {"bad_layer.json", "errors/bad_layer.json: objects[0].layer", "from 0 to 31, got 40"},
    {"bad_enum.json", "errors/bad_enum.json: objects[0].components[0].mood",
     "\"Sour\" is not a Mood (expected one of Calm, Angry"},
    {"dangling_ref.json", "errors/dangling_ref.json: objects[1].components[0].buddy",
     "no object with id path \"a/ghost\""},
    {"duplicate_id.json", "errors/duplicate_id.json: objects[1].children[0].id",
     "duplicate id \"a\" (first given at objects[0].id)"},
    {"wrong_component.json", "errors/wrong_component.json: objects[1].components[0].lamp", "a Gadget is not a Lamp"},
    {"bad_interface_ref.json", "errors/bad_interface_ref.json: objects[1].components[0].power",
     "\"a\" has no component that implements IPowered"},
    {"bad_method.json", "errors/bad_method.json: objects[1].components[0].OnPress[0].method",
     "Lamp has no bindable method \"Explode\""},
    {"bad_arg.json", "errors/bad_arg.json: objects[1].components[0].OnPress[0].arg",
     "SetLevel takes a whole number, got \"loud\""},
    {"missing_template.json", "errors/missing_template.json: objects[1].template",
     "no template \"ghost\" (resources/ghost.json: cannot read the file: it does not exist"},
    {"escaping_template.json", "errors/escaping_template.json: objects[0].template", "bad template name"},
    {"template_fault.json", "resources/broken.json: object.components[0].count",
     "expected a whole number, got \"many\""},
    {"template_cycle.json", "resources/cycle_b.json: object.children[0].template",
     "template \"cycle_a\" uses itself (cycle_a -> cycle_b -> cycle_a)"},
    {"bad_override.json", "errors/bad_override.json: objects[0].set[\"lid:Lamp.brightness\"]",
     "Lamp has no field \"brightness\""},
    {"does_not_exist.json", "errors/does_not_exist.json", "cannot read the file: it does not exist"},
    {"second_frame.json", "errors/second_frame.json: objects[0].components[2]",
     "WideFrame beside Frame: an object takes one Frame at most"},
    {"deep_nesting.json", "errors/deep_nesting.json: line 2, column 514", "nested more than 512 deep"},
    {"long_type_name.json", "errors/long_type_name.json: objects[0].components[0].type",
     "unknown component type \"LampLamp"},
};

TEST(SceneErrorsTest, EachFaultIsOneMessageWithFileAndPath) {
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.fixture);
    SceneLoadResult result = LoadSceneFile(kContent, kContent + "/errors/" + c.fixture);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.roots.empty());
    EXPECT_EQ(result.error.rfind(std::string(c.where) + ": ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(c.what), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    // A bad value is quoted in part, never whole.
    EXPECT_LT(result.error.size(), 300u) << result.error;
  }
}

// Far deeper than the parser's stack could take: refused, not a crash.
TEST(SceneErrorsTest, NestingDeeperThanTheStackIsRefusedWithItsPlace) {
  const std::string path = testing::TempDir() + "hoverdig_deep_scene.json";
  {
    std::ofstream out(path);
    out << "{ \"objects\": [ " << std::string(200000, '[') << std::string(200000, ']') << " ] }";
  }
  SceneLoadResult result = LoadSceneFile(kContent, path);
  std::remove(path.c_str());
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("line 1, column 526: lists and objects nested more than 512 deep"), std::string::npos)
      << result.error;
}

TEST(SceneErrorsTest, AFailedLoadLogsOneLineAndWakesNothing) {
  World world;
  SceneManagerImpl scenes(kContent, world);
  Recorder::Calls().clear();
  const size_t errors = Log::Count(LogLevel::Error);
  // Fails only once its objects exist: the Recorder on "Doomed" is made, but must never wake.
  EXPECT_FALSE(scenes.LoadSceneFile(kContent + "/errors/bad_interface_ref.json"));
  EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
  EXPECT_TRUE(Log::Contains("errors/bad_interface_ref.json: objects[1].components[0].power"));
  EXPECT_TRUE(Recorder::Calls().empty());
  EXPECT_EQ(world.Find("Doomed"), nullptr);
}

}  // namespace
}  // namespace hd::scenetest
