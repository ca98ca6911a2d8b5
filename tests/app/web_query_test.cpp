// The page's address as the game's options: what the command line says on
// the desktop, and files only from inside the content folder.
#include <gtest/gtest.h>

#include "app/WebQuery.h"

namespace hd {
namespace {

TEST(WebQuery, ThePageAddressSaysWhatTheCommandLineSays) {
  ParseResult r = ParseQuery("?scene=2&frames=400&input=input/dig%5Fahead.txt&seed=7&memory", "/content");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.scene, 2);
  EXPECT_EQ(r.options.frames, 400);
  EXPECT_EQ(r.options.inputPath, "/content/input/dig_ahead.txt");
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_TRUE(r.options.memoryStore);
  EXPECT_FALSE(r.options.headless);

  // Nothing asked: the boot scene, played until the page closes, saved.
  r = ParseQuery("", "/content");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.scene, 0);
  EXPECT_EQ(r.options.frames, -1);
  EXPECT_FALSE(r.options.memoryStore);

  r = ParseQuery("scene=scenes/dig_site_1.json&&memory=1", "/content");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.scenePath, "/content/scenes/dig_site_1.json");
  EXPECT_TRUE(r.options.memoryStore);
}

TEST(WebQuery, FaultsNameThePartOfTheAddressAtFault) {
  const struct {
    const char* query;
    const char* says;
  } cases[] = {
      {"?volume=3", "unknown option 'volume'"},
      {"?input=../../etc/passwd", "input=../../etc/passwd is not a file inside the content folder"},
      {"?input=%2Fetc%2Fpasswd", "input=/etc/passwd is not a file inside the content folder"},
      {"?scene=..%2Fsecret.json", "scene=../secret.json is neither a build index nor a file"},
      {"?frames=many", "--frames needs a whole number of 0 or more, got 'many'"},
      {"?seed=%zz", "'seed=%zz' has a broken %-escape"},
      {"?memory=yes", "memory takes no value but 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const ParseResult r = ParseQuery(c.query, "/content");
    EXPECT_NE(r.error.find("page address: "), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace hd
