// The skill content as the levels use it: the "Skills" resource wires every
// button, card, shop entry and pick-up template to the same three
// definitions, and the skills sample runs its scripted frames to the stored
// values expected.
#include <gtest/gtest.h>

#include <map>

#include "core/Log.h"
#include "core/TextLabel.h"
#include "core/UiButton.h"
#include "core/UiPanel.h"
#include "core/World.h"
#include "platform/scene/SceneManagerImpl.h"
#include "rewards/LookAtTarget.h"
#include "skills/InventorySystem.h"
#include "skills/PickableSkill.h"
#include "skills/SkillButton.h"
#include "skills/SkillCard.h"
#include "skills/SkillKeys.h"
#include "skills/SkillShopManager.h"

namespace hd {
namespace {

const std::filesystem::path kContent = HD_CONTENT_DIR;

std::string LastError() {
  const auto errors = Log::Lines(LogLevel::Error);
  return errors.empty() ? "" : errors.back();
}

std::map<std::string, int32_t> Stored(World& world) {
  std::map<std::string, int32_t> out;
  for (const auto& [key, value] : world.prefs().All()) out[key] = value;
  return out;
}

TEST(SkillsContent, TheSkillsResourceWiresEveryPieceToTheSameDefinitions) {
  Log::SetEcho(false);
  World world;
  world.prefs().Set("RADAR_SKILL", 2);
  SceneManagerImpl scenes(kContent, world);
  ASSERT_NE(scenes.Instantiate("Skills"), nullptr) << LastError();
  world.Tick(1 / 60.f);

  SkillShopManager* shop = world.FindFirst<SkillShopManager>();
  ASSERT_NE(shop, nullptr);
  std::map<std::string, const InventorySkillData*> byId;
  for (const auto& data : shop->inventorySkills) {
    ASSERT_TRUE(data);
    byId[data->id] = data.Get();
    EXPECT_EQ(data->pricePerLevel.size(), 4u) << data->id;  // build indices 1 to 4
    for (int32_t price : data->pricePerLevel) EXPECT_GT(price, 0) << data->id;
  }
  ASSERT_EQ(byId.size(), 3u);
  EXPECT_TRUE(byId.count(std::string(SkillKeys::Radar_Skill)));
  EXPECT_TRUE(byId.count(std::string(SkillKeys::Bomb_Skill)));
  EXPECT_TRUE(byId.count(std::string(SkillKeys::DigSpeed_Skill)));

  const auto buttons = world.FindAll<SkillButton>(true);
  const auto cards = world.FindAll<SkillCard>(true);
  const auto pickups = world.FindAll<PickableSkill>(true);
  ASSERT_EQ(buttons.size(), 3u);
  ASSERT_EQ(cards.size(), 3u);
  ASSERT_EQ(pickups.size(), 3u);
  for (const SkillButton* b : buttons) {
    ASSERT_TRUE(b->inventoryItem.data);
    EXPECT_EQ(byId[b->inventoryItem.data->id], b->inventoryItem.data.Get());
    EXPECT_TRUE(b->skillStackSize && b->skillsButton);
    EXPECT_TRUE(b->object()->GetComponent<UiButton>());
  }
  for (const SkillCard* c : cards) EXPECT_EQ(byId[c->data->id], c->data.Get());
  for (const PickableSkill* p : pickups) {
    EXPECT_EQ(byId[p->data->id], p->data.Get());
    EXPECT_TRUE(p->lookAtTarget);
  }

  // The stored radar count came back and shows on its button.
  InventorySystem* inventory = InventorySystem::instance.Get();
  ASSERT_NE(inventory, nullptr);
  EXPECT_EQ(inventory->GetSkillStackSize(byId["RADAR_SKILL"]), 2);
  for (const SkillButton* b : buttons) {
    if (b->inventoryItem.data->id == "RADAR_SKILL") {
      EXPECT_EQ(b->skillStackSize->text, "2");
    }
  }
}

TEST(SkillsContent, TheSampleCreditsPicksBuysAndFiresAtItsFrames) {
  Log::SetEcho(false);
  Log::Clear();
  World world;
  SceneManagerImpl scenes(kContent, world);
  ASSERT_TRUE(scenes.LoadSceneFile(kContent / "samples/skills_demo.json"))
      << LastError();
  for (int i = 0; i < 200; ++i) world.Tick(1 / 60.f);
  const std::map<std::string, int32_t> expected = {
      {"Gem", 30},         // 40 credited, a bomb bought at 10
      {"Bone", 1},         // one bone picked
      {"RADAR_SKILL", 2},  // two picked; the use fired during the boost was refused
      {"BOMB_SKILL", 1},   // bought
      {"HIGH_DIG_SPEED", 0},  // picked, then fired: emptied and stored as 0
  };
  EXPECT_EQ(Stored(world), expected);
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace hd
