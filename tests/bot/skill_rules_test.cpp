// When a skill pays, as the bot judges it from what it sees: the bomb into a
// crowd ahead, the high-speed dig when energy runs low with tiles in front,
// the radar while standing tiles hide pick-ups and not again too soon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/HubGoals.h"
#include "bot/LevelRecord.h"
#include "core/World.h"

namespace hd {
namespace {

struct PaysCase {
  const char* name;
  const char* skill;
  float energy;
  std::vector<Vec2> tiles;  // centres of 1 m tiles; the machine stands at the origin facing +z
  int strikesNext = 1;
  int hidden = 0;
  double radarAgo = 1e9;  // seconds since the last sweep
  bool pays;
};

TEST(BotSkillRuleTest, ASkillIsFiredOnlyWhereItPays) {
  const std::vector<Vec2> crowd{{-1.5f, 3}, {0, 3}, {1.5f, 3}};
  const std::vector<Vec2> close{{-1, 1.2f}, {0, 1.2f}, {1, 1.2f}};
  const PaysCase cases[] = {
      {"bomb: three tiles ahead", "BOMB_SKILL", 100, crowd, 1, 0, 1e9, true},
      {"bomb: two tiles ahead", "BOMB_SKILL", 100, {{0, 3}, {1.5f, 3}}, 1, 0, 1e9, false},
      {"bomb: three tiles behind", "BOMB_SKILL", 100, {{-1.5f, -4}, {0, -4}, {1.5f, -4}}, 1, 0, 1e9, false},
      {"high-dig: a full battery", "HIGH_DIG_SPEED", 100, close, 1, 0, 1e9, false},
      {"high-dig: low, tiles in reach", "HIGH_DIG_SPEED", 20, close, 1, 0, 1e9, true},
      {"high-dig: low, tiles far off", "HIGH_DIG_SPEED", 20, {{-1, 7}, {0, 7}, {1, 7}}, 1, 0, 1e9, false},
      {"high-dig: low, one tile in reach", "HIGH_DIG_SPEED", 20, {{0, 1.2f}}, 1, 0, 1e9, false},
      {"high-dig: too little for the next tile", "HIGH_DIG_SPEED", 40, close, 5, 0, 1e9, true},
      {"radar: nothing hidden", "RADAR_SKILL", 100, crowd, 1, 0, 1e9, false},
      {"radar: pick-ups hidden", "RADAR_SKILL", 100, crowd, 1, 2, 1e9, true},
      {"radar: swept half a minute ago", "RADAR_SKILL", 100, crowd, 1, 2, 30, false},
      {"a skill it does not know", "OTHER_SKILL", 0, crowd, 1, 2, 1e9, false},
  };
  World world;
  Navigator nav;
  BotSettings settings;
  LevelRecord level;
  AvoidList avoid;
  HubSight hub;
  for (const PaysCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sight sight;
    sight.hasMachine = true;
    sight.machineAt = {0, 0};
    sight.facing = {0, 1};
    sight.energy = c.energy;
    sight.capacity = 100;
    sight.hiddenPickups = c.hidden;
    for (const Vec2& t : c.tiles) sight.targets.push_back({nullptr, {t - Vec2{0.5f, 0.5f}, t + Vec2{0.5f, 0.5f}}, 3, false});
    BotContext ctx{world, sight, hub, nav, settings, level, avoid};
    ctx.now = 1000;
    ctx.strikesNext = c.strikesNext;
    EXPECT_EQ(UseSkillGoal::Pays(ctx, c.skill, ctx.now - c.radarAgo), c.pays);
  }
}

}  // namespace
}  // namespace hd
