// The bot's decisions on small fixture scenes: which tile it goes for, when
// it charges (at the station or on the hub's pad), how it gets past what it
// cannot see, the bone delivery to the real museum, the purchases in the real
// shops, and the skills where they pay.
#include <algorithm>
#include <vector>

#include "BotFixture.h"
#include "energy/PlayerData.h"
#include "hub/MuseumManager.h"
#include "hub/UpgradeManager.h"
#include "shell/PlayerPrefKeys.h"

namespace hd {

namespace test {
namespace {

TEST(BotDecisionTest, DigsTheNearestTileItCanReachFirstAndSaysWhatIsLeftWhenItGivesUp) {
  // The walled tile is nearest as the crow flies, but walls close it in.
  BotSettings settings;
  settings.giveUpSeconds = 8;
  BotRun run("nearest.json", {}, settings);
  ASSERT_TRUE(run.ok);
  std::vector<std::string> order;
  run.PlayUntil(90, [&] {
    for (const char* name : {"walled", "near", "far"})
      if (run.TileNamed(name)->IsDead() && std::find(order.begin(), order.end(), name) == order.end())
        order.push_back(name);
    return order.size() == 2;
  });
  EXPECT_EQ(order, (std::vector<std::string>{"near", "far"}));
  EXPECT_FALSE(run.TileNamed("walled")->IsDead());

  // Nothing else within reach and no next-level button: it gives up and says so.
  EXPECT_TRUE(run.PlayUntil(20, [&] { return run.bot->done(); }));
  EXPECT_TRUE(run.bot->gaveUp());
  const LevelRecord& level = run.bot->levels().back();
  ASSERT_FALSE(level.stuck.empty());
  EXPECT_EQ(level.stuck.back().action, "give up");
  EXPECT_NE(level.stuck.back().doing.find("1 tiles"), std::string::npos) << level.stuck.back().doing;
}

TEST(BotDecisionTest, ChargesBeforeTheBatteryRunsDry) {
  // 50 energy: the first tile takes three strikes of 10, which leaves too
  // little for the second.
  BotRun run("charge.json", [](PrefsStore& p) { p.Set(PlayerPrefKeys::MachineFuelBar, 50); });
  ASSERT_TRUE(run.ok);
  Tile* first = run.TileNamed("first");
  Tile* second = run.TileNamed("second");
  float lowest = 1e9f, last = -1;
  bool chargedBetween = false;
  const bool done = run.PlayUntil(120, [&] {
    const float e = PlayerData::instace->MachineEnergy;
    lowest = std::min(lowest, e);
    if (first->IsDead() && !second->IsDead() && last >= 0 && e > last) chargedBetween = true;
    last = e;
    return second->IsDead();
  });
  EXPECT_TRUE(done) << run.bot->Doing();
  EXPECT_TRUE(first->IsDead());
  EXPECT_TRUE(chargedBetween);
  EXPECT_GT(lowest, 0);
  EXPECT_GE(run.bot->levels().back().charges, 1);
}

TEST(BotDecisionTest, BacksOffACrateItCouldNotSeeAndDigsRoundIt) {
  // A loose crate is no wall to the route planner: the machine runs into it,
  // backs off, feels what it hit and plans round it.
  BotRun run("crate.json");
  ASSERT_TRUE(run.ok);
  Tile* tile = run.TileNamed("tile");
  EXPECT_TRUE(run.PlayUntil(90, [&] { return tile->IsDead(); })) << run.bot->Doing();
  const auto& stuck = run.bot->levels().back().stuck;
  ASSERT_FALSE(stuck.empty());
  EXPECT_EQ(stuck.front().action, "back off");
  EXPECT_FALSE(run.bot->levels().back().gaveUp);
}

TEST(BotDecisionTest, BonesGoToTheMuseumAndItsNextLevelButtonIsPressed) {
  // Two bones held meet the museum's target of two.
  BotRun run("hub.json", [](PrefsStore& p) { p.Set("Bone", 2); });
  ASSERT_TRUE(run.ok);
  MuseumManager* museum = MuseumManager::instance.Get();
  ASSERT_NE(museum, nullptr);
  const int level = run.world.prefs().Get(PlayerPrefKeys::CurrentLevel, 1);
  EXPECT_TRUE(run.PlayUntil(40, [&] { return run.world.prefs().Get(PlayerPrefKeys::CurrentLevel, 1) != level; }))
      << run.bot->Doing();
  EXPECT_EQ(museum->currentBones, 2);
  EXPECT_EQ(run.world.prefs().Get("Bone", 0), 0);
  run.PlayUntil(0.1, [] { return false; });
  EXPECT_EQ(run.bot->levels().front().bonesDelivered, 2);
  EXPECT_TRUE(run.bot->levels().front().finished);
}

TEST(BotDecisionTest, ChargesOnTheHubsPadWhereThereIsNoStation) {
  // 30 energy: too little for a tile of three strikes with one to spare.
  BotRun run("hub.json", [](PrefsStore& p) { p.Set(PlayerPrefKeys::MachineFuelBar, 30); });
  ASSERT_TRUE(run.ok);
  float lowest = 1e9f;
  const bool done = run.PlayUntil(120, [&] {
    lowest = std::min(lowest, PlayerData::instace->MachineEnergy);
    return run.TileNamed("t0")->IsDead() && run.TileNamed("t1")->IsDead();
  });
  EXPECT_TRUE(done) << run.bot->Doing();
  EXPECT_GT(lowest, 0);
  const LevelRecord& r = run.bot->levels().back();
  EXPECT_GE(r.chargesOnPad, 1);
  EXPECT_EQ(r.chargesOnPad, r.charges);
}

TEST(BotDecisionTest, BuysTheCapacityItCanAffordButNoPowerForTwoTilesAndLeavesByBack) {
  // 30 "Cash" buys the first three capacity steps (6 + 8 + 11); digging power
  // lasts only for the level, and two tiles are not worth it.
  BotRun run("hub.json", [](PrefsStore& p) { p.Set("Cash", 30); });
  ASSERT_TRUE(run.ok);
  UpgradeManager* shop = UpgradeManager::instance.Get();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(run.PlayThroughAShopVisit(40)) << run.bot->Doing();
  EXPECT_EQ(shop->energyLevel, 3);
  EXPECT_EQ(shop->diggingPowerLevel, 0);
  EXPECT_EQ(run.world.prefs().Get("Cash", 0), 5);
  run.PlayUntil(2, [] { return false; });
  const LevelRecord& r = run.bot->levels().back();
  EXPECT_EQ(r.upgradesCapacity, 3);
  EXPECT_EQ(r.upgradesPower, 0);
  // Out again, it goes on digging.
  EXPECT_TRUE(run.PlayUntil(60, [&] { return run.TileNamed("t0")->IsDead(); })) << run.bot->Doing();
}

TEST(BotDecisionTest, BuysOneHighSpeedDigInTheSkillStoreAndKeepsTheRestOfItsGems) {
  // 12 gems: the high-speed dig (5) comes first; the bomb (10) is no longer
  // affordable after it, and no tile hides anything for the radar to show.
  BotRun run("hub.json", [](PrefsStore& p) { p.Set("Gem", 12); });
  ASSERT_TRUE(run.ok);
  EXPECT_TRUE(run.PlayThroughAShopVisit(40)) << run.bot->Doing();
  EXPECT_EQ(run.world.prefs().Get("HIGH_DIG_SPEED", 0), 1);
  EXPECT_EQ(run.world.prefs().Get("BOMB_SKILL", 0), 0);
  EXPECT_EQ(run.world.prefs().Get("Gem", 0), 7);
  run.PlayUntil(2, [] { return false; });
  EXPECT_EQ(run.bot->levels().back().skillsBought, (std::map<std::string, int>{{"HIGH_DIG_SPEED", 1}}));
}

TEST(BotDecisionTest, OpensTheSkillPanelAndThrowsOneBombIntoACrowdOfTiles) {
  // No energy to dig with: only the bomb can take the three tiles, and one
  // does; the second is kept, as nothing is left for it.
  BotRun run("skills.json", [](PrefsStore& p) {
    p.Set("BOMB_SKILL", 2);
    p.Set(PlayerPrefKeys::MachineFuelBar, 0);
  });
  ASSERT_TRUE(run.ok);
  const auto dead = [&] {
    int n = 0;
    for (const char* name : {"left", "middle", "right"}) n += run.TileNamed(name)->IsDead() ? 1 : 0;
    return n;
  };
  EXPECT_TRUE(run.PlayUntil(15, [&] { return dead() == 3; })) << run.bot->Doing() << " " << dead() << " dead";
  run.PlayUntil(3, [] { return false; });
  EXPECT_EQ(run.world.prefs().Get("BOMB_SKILL", 0), 1);
  EXPECT_EQ(run.bot->levels().back().skillsUsed, (std::map<std::string, int>{{"BOMB_SKILL", 1}}));
  EXPECT_EQ(run.bot->levels().back().strikes, 0);
}

}  // namespace
}  // namespace test
}  // namespace hd
