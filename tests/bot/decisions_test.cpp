// The bot's decisions on small fixture scenes: which tile it goes for, when
// it charges, how it gets past what it cannot see, and the bone delivery.
#include <algorithm>
#include <vector>

#include "BotFixture.h"
#include "core/TypeRegistry.h"
#include "energy/PlayerData.h"
#include "shell/PlayerPrefKeys.h"
#include "skills/Skill.h"
#include "skills/SkillListener.h"

namespace hd {

// A museum zone's handler as the hub binds it: it takes every bone held.
class BotTestMuseum : public Behaviour {
 public:
  int delivered = 0;
  void OnEnterMusuem() {
    delivered += world().prefs().Get("Bone", 0);
    world().prefs().Set("Bone", 0);
  }
};

HD_COMPONENT(BotTestMuseum, Behaviour) { type.Method("OnEnterMusuem", &BotTestMuseum::OnEnterMusuem); }

// A working bomb as far as the bot can tell: it runs for a moment and ends.
class BotTestBomb : public Skill {
 public:
  int performed = 0;
  void Perform() override {
    ++performed;
    if (SkillListener* l = SkillListener::instance.Get()) l->SwitchListnerState(true);
  }
};

HD_COMPONENT(BotTestBomb, Skill) {}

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

TEST(BotDecisionTest, TakesTheBonesItHoldsToTheMuseumZone) {
  BotRun run("museum.json", [](PrefsStore& p) { p.Set("Bone", 3); });
  ASSERT_TRUE(run.ok);
  auto* museum = run.world.FindFirst<BotTestMuseum>();
  ASSERT_NE(museum, nullptr);
  EXPECT_TRUE(run.PlayUntil(30, [&] { return museum->delivered > 0; })) << run.bot->Doing();
  EXPECT_EQ(museum->delivered, 3);
  run.PlayUntil(0.1, [] { return false; });
  EXPECT_EQ(run.bot->levels().back().bonesDelivered, 3);
}

TEST(BotDecisionTest, OpensTheSkillPanelAndFiresTheBombIntoACrowdOfTiles) {
  BotRun run("skills.json", [](PrefsStore& p) { p.Set("BOMB_SKILL", 2); });
  ASSERT_TRUE(run.ok);
  // The level's skill is added before its scene starts, as scene data would put it.
  SceneObject* listener = run.world.FindFirst<SkillListener>()->object();
  // The template's real bomb steps aside for the stand-in that counts its uses.
  for (Skill* s : listener->GetComponents<Skill>())
    if (s->skill_id == "BOMB_SKILL") s->skill_id = "REAL_BOMB_SKILL";
  auto* bomb = listener->AddComponent<BotTestBomb>();
  bomb->skill_id = "BOMB_SKILL";
  EXPECT_TRUE(run.PlayUntil(10, [&] { return bomb->performed == 2; })) << run.bot->Doing();
  run.PlayUntil(0.5, [] { return false; });
  EXPECT_EQ(bomb->performed, 2);  // both uses held, and no more
  EXPECT_EQ(run.bot->levels().back().skillsUsed, (std::map<std::string, int>{{"BOMB_SKILL", 2}}));
}

}  // namespace
}  // namespace test
}  // namespace hd
