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

  // The picture's share: fixed when given, else it follows the device.
  PageChoices page;
  ASSERT_EQ(ParseQuery("?picture=0.75", "/content", &page).error, "");
  EXPECT_EQ(page.pictureScale, 0.75);
  ASSERT_EQ(ParseQuery("?picture=auto", "/content", &page).error, "");
  EXPECT_EQ(page.pictureScale, 0);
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
      {"?picture=2", "picture takes auto or a share from 0.25 to 1, got '2'"},
      {"?picture=0.1", "got '0.1'"},
      {"?picture=1e0", "got '1e0'"},
      {"?picture=", "got ''"},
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
