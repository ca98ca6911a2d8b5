// Every fault in a scene file gives one message naming the file, the JSON
// path and what was expected, and nothing is made.
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "core/Log.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFiles.h"
#include "platform/scene/SceneManagerImpl.h"
#include "platform/scene/TemplateLibrary.h"

namespace hd::scenetest {
namespace {

// Literal joining needs HD_TESTS_DIR to expand to a string literal; a std::string there would not
// compile.
const std::string kContent = HD_TESTS_DIR "/scenes";

// One row drives both tests: the load that stops at the first fault and the reading that collects
// them all. A new fixture therefore has to give the same message both ways.
struct ErrorCase {
  const char* fixture;  // under tests/scenes/errors
  // This can name another file than the fixture: template_fault.json is reported at
  // resources/broken.json, where the bad count stands. A fault outside the JSON tree has no path,
  // so malformed.json gives a line and column and does_not_exist.json the file alone.
  const char* where;    // "<file>: <json path>" the message starts with
  // Matched anywhere in the message, so it may stop short: the text for bad_enum.json ends after
  // "Angry", before the list of names is closed.
  const char* what;     // part of what it says is wrong
};

// Indices count from 0, so objects[1].children[0] is the first child of the second object. The
// mask case sits right at the limit: layer 32 is one past the last, 31.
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
    {"bad_mask.json", "errors/bad_mask.json: objects[0].components[0].layers[1]", "from 0 to 31, got 32"},
    {"negative_mask.json", "errors/negative_mask.json: objects[0].components[0].layers",
     "expected a layer mask: a whole number from 0 to 4294967295 (bit n for layer n) or a list of layers from 0 "
     "to 31, got -1"},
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
};

TEST(SceneErrorsTest, EachFaultIsOneMessageWithFileAndPath) {
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.fixture);
    SceneLoadResult result = LoadSceneFile(kContent, kContent + "/errors/" + c.fixture);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.roots.empty());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The added ": " ends the path: without it the objects[0].layer of bad_layer.json would
    // also accept a message at objects[0].layers.
    EXPECT_EQ(result.error.rfind(std::string(c.where) + ": ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(c.what), std::string::npos) << result.error;
    // A line break would spread one fault over several log lines.
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
  }
}

// Reads a file the way the content check does: every fault, and the objects made of the rest.
struct Collected {
  std::vector<std::string> faults;
  SceneLoadResult built;
};
Collected Collect(const std::string& fixture) {
  TemplateLibrary templates(ContentFolder(kContent), ReadMode::Collect);
  const std::string file = kContent + "/errors/" + fixture;
  // The display name is the short "errors/..." form that the expected messages begin with, in
  // place of the full path.
  PlanResult read = ReadScenePlan(file, templates.content().DisplayName(file), templates, nullptr, ReadMode::Collect);
  Collected out;
  // Set before building because BuildScenePlan adds to this same list; the other way round its
  // faults would be overwritten.
  out.faults = read.faults;
  if (read.plan) out.built = BuildScenePlan(*read.plan, &out.faults);
  // The library holds a fault list of its own; without this step whatever it noted would be
  // missing from the result.
  for (const std::string& f : templates.faults()) out.faults.push_back(f);
  return out;
}

TEST(SceneErrorsTest, CollectingFindsEachFaultAsTheLoadWouldAndGoesOn) {
  for (const ErrorCase& c : kCases) {
    SCOPED_TRACE(c.fixture);
    const Collected got = Collect(c.fixture);
    ASSERT_FALSE(got.faults.empty());
    // Other faults may stand beside the wanted one, but path and text must be in the same message;
    // two messages holding one each do not count.
    const auto line = std::find_if(got.faults.begin(), got.faults.end(), [&](const std::string& f) {
      return f.rfind(std::string(c.where) + ": ", 0) == 0 && f.find(c.what) != std::string::npos;
    });
    EXPECT_NE(line, got.faults.end()) << got.faults[0];
  }

  // Several faults in one file: each once, in the order of the file (references last, once all is read).
  const Collected got = Collect("many_faults.json");
  // Compared whole, so an extra, missing or moved message fails. The buddy and OnPress faults of
  // objects[2] follow the template fault of objects[3] because a reference may point further down
  // the file.
  const std::vector<std::string> expected = {
      "errors/many_faults.json: objects[0].colour: unknown key; an object takes id, name, tag, layer, position, "
      "rotation, scale, active, components and children",
      "errors/many_faults.json: objects[0].components[0].count: expected a whole number, got 1.5",
      "errors/many_faults.json: objects[0].components[0].label: expected a text, got 3",
      "errors/many_faults.json: objects[0].components[1].type: unknown component type \"Nope\"",
      "errors/many_faults.json: objects[1].id: duplicate id \"a\" (first given at objects[0].id)",
      "errors/many_faults.json: objects[2].components[0].slots[1].count: expected a whole number, got true",
      "errors/many_faults.json: objects[3].template: no template \"ghost\" (resources/ghost.json: cannot read the "
      "file: it does not exist (" + kContent + "/resources/ghost.json))",
      "errors/many_faults.json: objects[2].components[0].buddy: no object with id path \"ghost\"",
      "errors/many_faults.json: objects[2].components[0].OnPress[0].method: no component of \"a\" has a bindable "
      "method \"Explode\"",
  };
  EXPECT_EQ(got.faults, expected) << "nothing about \"g\": it stands for the missing template, noted once";

  // What was right is made; what was wrong keeps its default, a bad list is left out whole.
  ASSERT_EQ(got.built.roots.size(), 6u);
  const SceneObject& a = *got.built.roots[0];
  const auto* gadget = dynamic_cast<const Gadget*>(a.components()[0].get());
  ASSERT_NE(gadget, nullptr);
  // Gadget starts with speed 1.5 and count 3: the 2 here came from the file, while the 3 below is
  // the default left by the refused 1.5.
  EXPECT_FLOAT_EQ(gadget->speed, 2);
  EXPECT_EQ(gadget->count, 3);
  ASSERT_EQ(a.components().size(), 2u);
  // The unknown type at components[1] leaves no gap, so the Lamp that follows it in the file moves
  // up to index 1.
  EXPECT_EQ(dynamic_cast<const Lamp*>(a.components()[1].get())->level, 2);
  // Index 2 still means objects[2]: the object before it, with the duplicate id, was reported but
  // made all the same.
  const auto* b = dynamic_cast<const Gadget*>(got.built.roots[2]->components()[0].get());
  EXPECT_TRUE(b->slots.empty());
  EXPECT_FALSE(b->buddy);
  EXPECT_TRUE(b->lamp) << "\"a\" kept its Lamp past the component that could not be made";
  // OnPress[0] names the missing method and is dropped alone, unlike slots, which one bad entry
  // empties.
  EXPECT_EQ(b->OnPress.sceneBindings.size(), 1u) << "the good binding stays";
  // A Lamp starts at level 0, so the 7 shows that a root after the faulty ones was still read and
  // built.
  EXPECT_EQ(dynamic_cast<const Lamp*>(got.built.roots[5]->components()[0].get())->level, 7);

  // A load still stops at the first fault and makes nothing.
  SceneLoadResult load = LoadSceneFile(kContent, kContent + "/errors/many_faults.json");
  // Both modes must word a fault alike: the load reports the first collected one, the unknown key.
  EXPECT_EQ(load.error, expected[0]);
  EXPECT_TRUE(load.roots.empty());
}

TEST(SceneErrorsTest, AFailedLoadLogsOneLineAndWakesNothing) {
  World world;
  // Made before the errors are counted, so that anything it logs while starting up stays out of
  // the difference below.
  SceneManagerImpl scenes(kContent, world);
  // The list is static and shared by the tests of this process, so calls left by an earlier one
  // must go.
  Recorder::Calls().clear();
  const size_t errors = Log::Count(LogLevel::Error);
  // Fails only once its objects exist: the Recorder on "Doomed" is made, but must never wake.
  EXPECT_FALSE(scenes.LoadSceneFile(kContent + "/errors/bad_interface_ref.json"));
  EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
  EXPECT_TRUE(Log::Contains("errors/bad_interface_ref.json: objects[1].components[0].power"));
  EXPECT_TRUE(Recorder::Calls().empty());
  // Staying asleep is not enough: the objects already made must not be left in the world either.
  EXPECT_EQ(world.Find("Doomed"), nullptr);
}

}  // namespace
}  // namespace hd::scenetest
