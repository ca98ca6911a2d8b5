// Reading a kind the bot has no header for, by the names it registered: the
// way the bot reads the hub's managers.
#include <gtest/gtest.h>

#include <vector>

#include "bot/FieldReader.h"
#include "core/SceneObject.h"
#include "core/TextLabel.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

// Registers a made-up component and a nested record, then reads their values back through the
// registered strings alone. The first test fills one in a live world, finds it by its kind's name
// and reads a number, a label, an object and a price table, trying fields of the wrong type too.
// The second checks how label text turns into a price.
struct BotTestTier {
  std::vector<Vec2> levelPrices;
};
HD_RECORD(BotTestTier) { type.Field("levelPrices", &BotTestTier::levelPrices); }

class BotTestShop : public Behaviour {
 public:
  int32_t targetBones = 7;
  float currentBones = 2.5f;
  Ref<TextLabel> digginPriceText;
  std::vector<BotTestTier> machineLevels;
};
HD_COMPONENT(BotTestShop, Behaviour) {
  type.Field("targetBones", &BotTestShop::targetBones)
      .Field("currentBones", &BotTestShop::currentBones)
      .Field("digginPriceText", &BotTestShop::digginPriceText)
      .Field("machineLevels", &BotTestShop::machineLevels);
}

namespace {

TEST(FieldReaderTest, ReadsAKindByTheNamesItRegistered) {
  World world;
  auto* shop = world.CreateObject("Shop")->AddComponent<BotTestShop>();
  auto* label = world.CreateObject("Price")->AddComponent<TextLabel>();
  label->text = "120";
  shop->digginPriceText = label;
  // Two tiers, (1, 10) and (1, 20), then (2, 40): the table read below takes each pair's y, tier
  // after tier, giving 10, 20, 40.
  shop->machineLevels = {{{{1, 10}, {1, 20}}}, {{{2, 40}}}};

  const auto found = FindComponentsNamed(world, "BotTestShop");
  ASSERT_EQ(found.size(), 1u);
  const Component& c = *found.front();
  float v = -1;
  EXPECT_TRUE(ReadNumber(c, "targetBones", v));
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(ReadNumber(c, "currentBones", v));
  EXPECT_EQ(v, 2.5f);
  EXPECT_FALSE(ReadNumber(c, "noSuchField", v));
  EXPECT_FALSE(ReadNumber(c, "digginPriceText", v));  // not a number
  EXPECT_EQ(ReadLabelText(c, "digginPriceText"), "120");
  EXPECT_EQ(ReadObjectRef(c, "digginPriceText"), label->object());
  EXPECT_EQ(ReadLabelText(c, "targetBones"), "");  // not a reference
  EXPECT_EQ(ReadPriceTable(c, "machineLevels", "levelPrices"), (std::vector<int>{10, 20, 40}));
  EXPECT_TRUE(ReadPriceTable(c, "targetBones", "levelPrices").empty());

  // The search leaves out a disabled component, though it still exists.
  shop->SetEnabled(false);
  EXPECT_TRUE(FindComponentsNamed(world, "BotTestShop").empty());
}

TEST(FieldReaderTest, APriceLabelReadsAsTheNumberItStartsWith) {
  // -1 stands for no price, apart from a real 0. Leading spaces and trailing text are skipped;
  // 99999999999 gives -1, being too large for a 32-bit int.
  const struct {
    const char* text;
    int price;
  } cases[] = {{"120", 120}, {" 45 $", 45}, {"0", 0}, {"Full!", -1}, {"", -1}, {"99999999999", -1}};
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.price) << '"' << c.text << '"';
}

}  // namespace
}  // namespace hd
