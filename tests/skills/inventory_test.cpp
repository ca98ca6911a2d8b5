// Skill stacks: counting, notifying, deleting an emptied stack's count, and
// the shop's restore from the store.
#include <gtest/gtest.h>

#include "skills/SkillsFixture.h"

namespace hd {
namespace {

using test::SkillsWorld;

TEST(SkillInventory, AddsStackOnOneItemPerDefinitionAndNotifiesEachTime) {
  SkillsWorld w;
  EXPECT_EQ(w.inventory->GetSkillStackSize(w.dig), 0);  // never added
  EXPECT_EQ(w.inventory->Get(w.dig), nullptr);

  w.inventory->Add(w.radar);
  w.inventory->Add(w.bomb);
  w.inventory->Add(w.radar);
  w.inventory->Add(w.radar);
  EXPECT_EQ(w.notifications, 4);
  ASSERT_EQ(w.inventory->inventory.size(), 2u);
  EXPECT_EQ(w.inventory->inventory[0]->data.Get(), w.radar);  // order of first acquisition
  EXPECT_EQ(w.inventory->inventory[1]->data.Get(), w.bomb);
  EXPECT_EQ(w.inventory->itemDictionary.size(), 2u);
  EXPECT_EQ(w.inventory->GetSkillStackSize(w.radar), 3);
  EXPECT_EQ(w.inventory->Get(w.radar), w.inventory->inventory[0]);
}

TEST(SkillInventory, DefinitionsAreToldApartByIdentityNotById) {
  SkillsWorld w;
  InventorySkillData* copy = w.Definition(SkillKeys::Radar_Skill, "Radar");
  w.inventory->Add(w.radar);
  EXPECT_EQ(w.inventory->GetSkillStackSize(copy), 0);
}

TEST(SkillInventory, EmptyingAStackDeletesItsStoredCountAndDropsTheItem) {
  SkillsWorld w;
  w.prefs->Set("BOMB_SKILL", 2);
  w.prefs->Flush();
  w.inventory->Add(w.bomb);
  w.inventory->Add(w.bomb);
  std::shared_ptr<InventoryItem> held = w.inventory->Get(w.bomb);
  const int flushes = w.prefs->flushes;

  w.inventory->Remove(w.bomb);  // one left: nothing stored by the inventory
  EXPECT_EQ(held->stackSize, 1);
  EXPECT_EQ(w.prefs->Get("BOMB_SKILL"), 2);
  EXPECT_EQ(w.prefs->flushes, flushes);

  w.inventory->Remove(w.bomb);
  EXPECT_FALSE(w.prefs->Has("BOMB_SKILL"));
  EXPECT_EQ(w.prefs->Durable("BOMB_SKILL"), -1);  // the deletion was flushed
  EXPECT_EQ(w.inventory->Get(w.bomb), nullptr);
  EXPECT_EQ(w.inventory->GetSkillStackSize(w.bomb), 0);
  EXPECT_TRUE(w.inventory->inventory.empty());
  EXPECT_TRUE(w.inventory->itemDictionary.empty());
  EXPECT_EQ(held->stackSize, 0);  // a holder of the emptied item reads 0
  EXPECT_EQ(w.notifications, 4);

  // Not held any more: nothing changes, listeners still hear of it.
  w.inventory->Remove(w.bomb);
  w.inventory->Remove(nullptr);
  EXPECT_EQ(w.notifications, 6);
  EXPECT_TRUE(w.inventory->inventory.empty());
  EXPECT_EQ(held->stackSize, 0);
}

TEST(SkillInventory, TheShopRestoresStoredCountsWhenItsSceneStarts) {
  struct Case {
    int radar, bomb;  // stored counts; -1: no key
    int radarHeld, bombHeld, notifications;
  };
  const Case cases[] = {
      {3, -1, 3, 0, 3},  // three uses, three refreshes
      {2, 0, 2, 0, 2},   // a stored 0 adds nothing
      {-1, -4, 0, 0, 0},
      {1, 2, 1, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radar " << c.radar << ", bomb " << c.bomb);
    SkillsWorld w;
    if (c.radar >= 0) w.prefs->Set("RADAR_SKILL", c.radar);
    if (c.bomb != -1) w.prefs->Set("BOMB_SKILL", c.bomb);
    w.Shop();
    EXPECT_EQ(w.notifications, 0);  // nothing before the scene starts
    w.Run();
    EXPECT_EQ(w.inventory->GetSkillStackSize(w.radar), c.radarHeld);
    EXPECT_EQ(w.inventory->GetSkillStackSize(w.bomb), c.bombHeld);
    EXPECT_EQ(w.inventory->inventory.size(), size_t(c.radarHeld > 0) + size_t(c.bombHeld > 0));
    EXPECT_EQ(w.notifications, c.notifications);
    EXPECT_EQ(SkillsWorld::Text(w.radarButton), std::to_string(c.radarHeld));
    EXPECT_EQ(SkillsWorld::Text(w.bombButton), std::to_string(c.bombHeld));
    // The restore stores nothing of its own.
    EXPECT_EQ(w.prefs->Get("RADAR_SKILL", -1), c.radar);
  }
}

// A damaged save's count costs a bounded restore, and says so.
TEST(SkillInventory, AStoredCountOutOfRangeIsBoundedAndLogged) {
  const std::pair<int, int> cases[] = {{1000000, SkillShopManager::kMaxRestoredUses}, {-4, 0}};
  for (const auto& [stored, held] : cases) {
    SCOPED_TRACE(stored);
    SkillsWorld w;
    w.prefs->Set("RADAR_SKILL", stored);
    w.Shop();
    w.Run();
    EXPECT_EQ(w.inventory->GetSkillStackSize(w.radar), held);
    EXPECT_EQ(w.notifications, held);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(Log::Contains("stored count " + std::to_string(stored) + " of \"RADAR_SKILL\" is outside 0..999"));
  }
}

TEST(SkillInventory, TheShopStopsRefreshingTheButtonsOnceDestroyed) {
  SkillsWorld w;
  SkillShopManager* shop = w.Shop();
  w.Run();
  w.inventory->Add(w.radar);
  EXPECT_EQ(SkillsWorld::Text(w.radarButton), "1");
  w.world.Destroy(shop->object());
  w.Run();
  w.inventory->Add(w.radar);
  EXPECT_EQ(SkillsWorld::Text(w.radarButton), "1");
}

}  // namespace
}  // namespace hd
