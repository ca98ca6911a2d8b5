// hoverdig --check: each rule on a small broken file with the line it must
// print, the shipped content clean, and a copy of the content with one
// fault of each kind, each found on its own line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/ContentCheck.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "core/TypeRegistry.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = HD_TESTS_DIR "/scenes/check";

// The lines of one check of a content folder, by the file they name.
std::map<std::string, std::vector<std::string>> LinesByFile(const fs::path& dir) {
  ContentCheck check(dir);
  check.Run();
  std::map<std::string, std::vector<std::string>> out;
  // The key is the text before the first ": ", so a line starting "samples/bad_layer.json:
  // objects[0].layer: " goes under samples/bad_layer.json. An entry is made only when a line is
  // added to it, so it is never empty, and a file without faults has none.
  for (const std::string& line : check.lines()) out[line.substr(0, line.find(": "))].push_back(line);
  return out;
}

const std::map<std::string, std::vector<std::string>>& FixtureLines() {
  // The fixture folder is checked once, on the first call, and later calls share the result;
  // iterators and references into it stay good because the map never changes.
  static const auto lines = LinesByFile(kFixtures);
  return lines;
}

struct RuleCase {
  const char* file;  // under tests/scenes/check
  const char* line;  // the one line it must print
};

// Asks for exactly one line for the named file and compares its whole text, so a reworded message
// fails, and so does a second line caused by the same fault. The ASSERTs leave only this function,
// so the caller's loop goes on to the remaining cases.
void ExpectOneLine(const RuleCase& c) {
  SCOPED_TRACE(c.file);
  auto it = FixtureLines().find(c.file);
  ASSERT_NE(it, FixtureLines().end()) << "no line for it";
  // The message is built only on failure; as an entry holds at least one line, a size other than 1
  // means that index 1 exists.
  ASSERT_EQ(it->second.size(), 1u) << it->second[1];
  EXPECT_EQ(it->second[0], c.line);
}

// The faults sit in separate files but are checked as one content folder, which the rules that
// look across files need: material_twice.json clashes with resources/materials.json.
TEST(ContentCheckTest, EachRuleFindsItsFaultOnOneLine) {
  const RuleCase cases[] = {
      {"samples/json_error.json",
       "samples/json_error.json: line 1, column 30: malformed JSON: syntax error while parsing object - unexpected "
       "']'; expected '}'"},
      {"samples/unknown_type.json",
       "samples/unknown_type.json: objects[0].components[0].type: unknown component type \"Nope\""},
      {"samples/unknown_field.json",
       "samples/unknown_field.json: objects[0].components[0].volum: SoundPlayer has no field \"volum\""},
      {"samples/wrong_type.json",
       "samples/wrong_type.json: objects[0].components[0].volume: expected a number, got \"loud\""},
      {"samples/dangling_ref.json",
       "samples/dangling_ref.json: objects[0].components[0].data: no object with id path \"ghost\""},
      {"samples/bad_method.json",
       "samples/bad_method.json: objects[0].components[0].OnClick[0].method: no component of \"b\" has a bindable "
       "method \"Explode\""},
      {"samples/bad_arg.json",
       "samples/bad_arg.json: objects[0].components[0].OnClick[0].arg: SetInteractable takes true or false, got "
       "\"yes\""},
      {"samples/bad_layer.json", "samples/bad_layer.json: objects[0].layer: expected a layer from 0 to 31, got 32"},
      {"samples/bad_mask.json",
       "samples/bad_mask.json: objects[0].components[0].layers[1]: expected a layer from 0 to 31, got 32"},
      {"samples/missing_mesh.json",
       "samples/missing_mesh.json: objects[0].components[0].meshFile: mesh file \"meshes/rock.obj\" does not exist "
       "(expected a mesh file under the content folder)"},
      {"samples/missing_sprite.json",
       "samples/missing_sprite.json: objects[0].components[0].sprite: sprite \"ui/none\" has no picture (expected "
       "sprites/ui/none.png or its source sprites/ui/none.svg in the content folder)"},
      {"samples/missing_clip.json",
       "samples/missing_clip.json: objects[0].components[0].clip: sound clip \"trumpet\" is unknown (expected one of "
       "the game's own sounds, or sounds/trumpet.wav in the content folder)"},
      {"samples/missing_effect_clip.json",
       "samples/missing_effect_clip.json: objects[0].components[0].purchaseSFX.clips[1]: sound clip \"kazoo\" is "
       "unknown (expected one of the game's own sounds, or sounds/kazoo.wav in the content folder)"},
      {"samples/missing_material.json",
       "samples/missing_material.json: objects[0].components[0].material: material \"Marble\" is not defined "
       "(expected a MaterialSet entry of that name in this scene, or \"Default\")"},
      {"samples/material_twice.json",
       "samples/material_twice.json: objects[1].components[0].materials[0].name: material \"Sand\" is defined twice, "
       "with another look than at resources/materials.json: object.components[0].materials[0] (one definition a "
       "name: every scene shares them)"},
      {"samples/animation_clip.json",
       "samples/animation_clip.json: objects[0].components[0].states[0].clip: animation clip \"walk\" is not one of "
       "the controller's clips (expected one of idle)"},
      {"samples/skill_prices.json",
       "samples/skill_prices.json: objects[0].components[0].pricePerLevel: the price table has no price for build "
       "index 2 (expected one price for each level scene, build indices 1 to 2)"},
      {"samples/unlisted_tile.json",
       "samples/unlisted_tile.json: objects[1].components[0].tiles: the tile \"Forgotten\" (objects[3]) is not listed "
       "(expected every tile of the level once: its saved state is found by its place here)"},
      {"samples/bad_registry_entry.json",  // the wrong entry alone: what follows from it goes unsaid
       "samples/bad_registry_entry.json: objects[1].components[0].tiles[1]: no object with id path \"t3\""},
      {"samples/tile_listed_twice.json",
       "samples/tile_listed_twice.json: objects[1].components[0].tiles[1]: the tile of entry 0 is listed again "
       "(expected each tile once)"},
  };
  for (const RuleCase& c : cases) ExpectOneLine(c);

  // A template that is not there is one line, and what refers to the object it would have made is not another.
  auto it = FixtureLines().find("samples/missing_template.json");
  ASSERT_NE(it, FixtureLines().end());
  ASSERT_EQ(it->second.size(), 1u) << it->second[1];
  // rfind from position 0 matches only at the beginning, so this compares a prefix and leaves the
  // rest of the message free.
  EXPECT_EQ(it->second[0].rfind("samples/missing_template.json: objects[0].template: no template \"ghost\"", 0), 0u)
      << it->second[0];

  // What is right says nothing.
  for (const char* clean : {"build.json", "scenes/boot.json", "scenes/level.json", "scenes/level2.json",
                            "resources/materials.json", "resources/tile.json"})
    EXPECT_EQ(FixtureLines().count(clean), 0u) << clean << ": " << FixtureLines().at(clean)[0];
}

TEST(ContentCheckTest, TheHubsRulesFindTheirFaults) {
  // One missing type skips the whole test, the cases of the other type included, because
  // GTEST_SKIP returns from the test body.
  for (const char* type : {"UpgradeManager", "MuseumManager"})
    if (!TypeRegistry::Get().Find(type))
      GTEST_SKIP() << type << " is not built on this branch: the tier, price table and museum rules find it by name "
                   << "once it is";
  // Each sample breaks a numeric limit: a tier from 5 to 5 has length 0, which would be a divisor;
  // three prices cannot cover five steps; and two target bones are asked of a level that hides
  // one.
  const RuleCase cases[] = {
      {"samples/tier_target.json",
       "samples/tier_target.json: objects[0].components[0].machineLevels[1].levelTarget: levelTarget 5 does not "
       "exceed startLevel 5 (expected a target above the start: the tier's length divides its price steps)"},
      {"samples/tier_prices.json",
       "samples/tier_prices.json: objects[0].components[0].energyLevels[0].levelPrices: the price table has 3 "
       "entries (expected 5 or more, one for each price step)"},
      {"samples/museum_target.json",
       "samples/museum_target.json: objects[2].components[0].targetBones: targetBones 2 is more than the 1 bones the "
       "level's tiles hide (expected at most 1)"},
  };
  for (const RuleCase& c : cases) ExpectOneLine(c);
}

TEST(ContentCheckTest, TheShippedContentIsClean) {
  ContentCheck check(HD_CONTENT_DIR);
  check.Run();
  std::string all;
  for (const std::string& line : check.lines()) all += line + "\n";
  EXPECT_TRUE(check.clean()) << all;
  // The compared prefix ends at the bracket, so what follows it may change with the content.
  EXPECT_EQ(check.Summary().rfind("content check: no problems (", 0), 0u) << check.Summary();
}

// Gives each test its own copy of the shipped content to damage, so the original folder is not
// written to.
class CheckCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hoverdig-check-" + std::to_string(::getpid()));
    // A leftover folder must go first: a copy with the recursive option alone reports an error on
    // a file that already exists.
    fs::remove_all(dir);
    fs::copy(HD_CONTENT_DIR, dir, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Replaces the first `from` in a file of the copy.
  void Break(const std::string& file, const std::string& from, const std::string& to) {
    std::ifstream in(dir / file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const size_t at = s.find(from);
    // If the content is edited and no longer holds the text, this fails at once and names the
    // file; otherwise the test would look for a fault that was never planted.
    ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
    s.replace(at, from.size(), to);
    // The temporary stream closes at the end of the statement, so the new text is in the file
    // before the check opens it.
    std::ofstream(dir / file, std::ios::trunc) << s;
  }

  fs::path dir;
};

// Plants all its faults in one copy, runs the check once and looks for fragments of the expected
// lines in its output. Every edit has to come before that run.
TEST_F(CheckCopyTest, OneFaultOfEachKindIsEachFoundOnItsOwnLine) {
  // Each fault in a file of its own where it can be, so that one cannot hide another.
  Break("resources/camera_rig.json", "{", "{ ,");                                        // JSON
  // The replacement ends inside the string, so Nope becomes a prefix of whatever type name
  // follows; that is why the expected fragment has no closing quote after Nope.
  Break("resources/station.json", "\"type\": \"", "\"type\": \"Nope");                   // component type
  Break("resources/HUD.json", "\"sprite\":", "\"sprit\":");                            // field
  Break("resources/joystick.json", "\"ignoredLayers\": 0", "\"ignoredLayers\": [40]");  // layers
  Break("scenes/dig_site_1.json", "\"castShadows\": true", "\"castShadows\": 1");       // value type
  Break("scenes/dig_site_1.json", "\"ref\": \"skills/pickups/radarPickup\"", "\"ref\": \"skills/nowhere\"");
  // The closing quote is part of the search text, so a template whose name merely starts with HUD
  // is not hit.
  Break("scenes/dig_site_1.json", "\"template\": \"HUD\"", "\"template\": \"HUDD\"");
  Break("scenes/dig_site_1.json", "\"material\": \"DigSiteSand\"", "\"material\": \"DigSiteMarble\"");
  // Four prices serve build indices 1 to 4; with the last one gone, index 4 is the one reported.
  Break("resources/SkillData.json", "[5, 10, 15, 20]", "[5, 10, 15]");  // a build index without a price
  Break("resources/machine.json", "\"clip\": \"engine_idle\"", "\"clip\": \"engine_idel\"");
  // The new file carries four faults: a method that no component has, a number where
  // SetInteractable takes a boolean, an absent mesh and a second DigSiteSand. The stream creates
  // the file but not its folder, so the content must already have a samples folder.
  std::ofstream(dir / "samples" / "faults.json")
      << "{ \"objects\": [\n"
         "  { \"id\": \"b\", \"components\": [ { \"type\": \"UiButton\", \"OnClick\": [\n"
         "    { \"target\": \"b\", \"method\": \"Explode\" }, { \"target\": \"b\", \"method\": \"SetInteractable\", "
         "\"arg\": 3 } ] } ] },\n"
         "  { \"components\": [ { \"type\": \"MeshRenderer\", \"mesh\": \"File\", \"meshFile\": \"meshes/x.obj\" },\n"
         "                      { \"type\": \"MaterialSet\", \"materials\": [ { \"name\": \"DigSiteSand\" } ] } ] }\n"
         "] }\n";
  // One edit gives two of the expected lines, since the missing tile and the repeated one are
  // reported separately.
  Break("resources/tile_field.json", "\"ref\": \"t0\"", "\"ref\": \"t1\"");  // t0 left out, t1 twice

  std::ostringstream out;
  Options o;
  o.check = true;
  o.contentDir = dir.string();
  const int code = RunContentCheck(o.contentDir, out);
  const std::string text = out.str();
  EXPECT_EQ(code, 1);
  // Fragments rather than whole lines: details such as the JSON column are left out, and some
  // faults have one entry for the file and another for the message.
  const char* expected[] = {
      "resources/camera_rig.json: line 1, column",
      "resources/station.json: object",
      "unknown component type \"Nope",
      "HUD.json: object",
      "has no field \"sprit\"",
      "resources/joystick.json: object",
      "ignoredLayers[0]: expected a layer from 0 to 31, got 40",
      "scenes/dig_site_1.json: objects[0].components[0].castShadows: expected true or false, got 1",
      "no object with id path \"skills/nowhere\"",
      "scenes/dig_site_1.json: objects[2].template: no template \"HUDD\"",
      "material \"DigSiteMarble\" is not defined",
      "resources/SkillData.json: object.children[0].components[0].pricePerLevel: the price table has no price for "
      "build index 4",
      "sound clip \"engine_idel\" is unknown",
      "samples/faults.json: objects[0].components[0].OnClick[0].method: no component of \"b\" has a bindable method "
      "\"Explode\"",
      "samples/faults.json: objects[0].components[0].OnClick[1].arg: SetInteractable takes true or false, got 3",
      "samples/faults.json: objects[1].components[0].meshFile: mesh file \"meshes/x.obj\" does not exist",
      "samples/faults.json: objects[1].components[1].materials[0].name: material \"DigSiteSand\" is defined twice",
      "is not listed (expected every tile of the level once",
      "is listed again (expected each tile once)",
  };
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (const char* e : expected) {
    const size_t found = std::count_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return l.find(e) != std::string::npos; });
    // At least one, not exactly one: a fragment such as "HUD.json: object" is short enough to
    // match several lines.
    EXPECT_GE(found, 1u) << "no line with: " << e << "\n" << text;
  }
  // Calling back() on an empty vector is undefined, so an empty output has to stop the test here.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("content check: ", 0), 0u) << "the summary comes last";
  EXPECT_NE(lines.back().find(" problems in "), std::string::npos) << lines.back();

  // The program's own option: the exit code says whether anything was found.
  EXPECT_EQ(RunGame(o), 1);
  // Only the folder changes: the same options on the shipped content give 0, so the 1 above comes
  // from the planted faults.
  o.contentDir = HD_CONTENT_DIR;
  EXPECT_EQ(RunGame(o), 0);
}

}  // namespace
}  // namespace hd
