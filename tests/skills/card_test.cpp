// Skill cards: the price of the current level, and a purchase that checks
// the gems, adds and stores one use, and spends the price.
#include <gtest/gtest.h>

#include "platform/analytics/InstallAnalytics.h"
#include "shell/AnalyticsManager.h"
#include "skills/RewardsBits.h"
#include "skills/SkillCard.h"
#include "skills/SkillsFixture.h"

namespace hd {
namespace {

using test::RewardsBits;
using test::SkillsWorld;

// The scene of build index `scene` with a bomb card priced 30, 50, 70, 90.
struct CardScene {
  // Everything the card reads, from the build index to the price table and label, is set before
  // Run, so the price is already shown when the constructor returns. The recorder is cleared last,
  // which leaves only the calls a purchase makes.
  explicit CardScene(int scene) {
    w.world.activeScene().buildIndex = scene;
    recorder = &InstallAnalyticsRecorder(w.world);
    w.world.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    w.bomb->pricePerLevel = {30, 50, 70, 90};
    SceneObject* o = w.world.CreateObject("BombCard");
    card = o->AddComponent<SkillCard>();
    card->data = w.bomb;
    card->purchaseSFX.clips = {"purchase"};
    price = w.world.CreateObject("Price", o)->AddComponent<TextLabel>();
    card->skillPriceText = price;
    w.Shop();
    w.Run();
    recorder->Clear();
  }
  void Gems(int amount) { w.prefs->Set("Gem", amount); }

  SkillsWorld w;
  // Built on w.world, so it has to stay declared after `w`: members are constructed in order of
  // declaration and destroyed in reverse.
  RewardsBits rewards{w.world};
  AnalyticsRecorder* recorder = nullptr;
  SkillCard* card = nullptr;
  TextLabel* price = nullptr;
};

TEST(SkillCard, TooFewGemsBuyNothingAndPlayNoSound) {
  CardScene s(2);
  // Build index 2 takes the second entry, 50, so 40 gems fall 10 short.
  s.Gems(40);
  s.card->Buy();
  EXPECT_EQ(s.w.inventory->GetSkillStackSize(s.w.bomb), 0);
  EXPECT_EQ(s.w.prefs->Get("Gem"), 40);
  EXPECT_FALSE(s.w.prefs->Has("BOMB_SKILL"));
  EXPECT_FALSE(s.rewards.player->isPlaying());
  EXPECT_TRUE(s.recorder->calls().empty());
}

TEST(SkillCard, ExactlyEnoughGemsBuyOneUseStoredAndFlushed) {
  CardScene s(2);
  s.Gems(50);
  // Gems writes only the stored balance, so the label is set by hand to give the counter the same
  // 50 to count down from.
  s.rewards.gemText->SetText("50");
  s.w.inventory->Add(s.w.bomb);  // one held already: the purchase stores 2
  s.card->Buy();
  EXPECT_TRUE(s.rewards.player->isPlaying());
  EXPECT_EQ(s.rewards.player->clip, "purchase");
  EXPECT_EQ(SkillsWorld::Text(s.w.bombButton), "2");
  // The use added above was never stored, so 2 shows that the purchase stores the whole stack, 1 +
  // 1, and not just the use bought.
  EXPECT_EQ(s.w.prefs->Durable("BOMB_SKILL"), 2);
  EXPECT_EQ(s.w.prefs->Get("Gem"), 0);
  EXPECT_EQ(s.recorder->Lines(),
            std::vector<std::string>{FormatCall(AnalyticsCall::Design("Purchased:Level0:Powerup:Bomb"))});
  s.w.Run(60);  // the gem counter counts down
  EXPECT_EQ(s.rewards.gemText->text, "0");
}

TEST(SkillCard, APurchaseIsAllowedWhileASkillRuns) {
  CardScene s(2);
  s.Gems(100);
  // Only the listener's state is switched and no skill is performed, so the count of 1 below can
  // come only from the purchase.
  s.w.listener->SwitchListnerState(false);
  s.card->Buy();
  EXPECT_EQ(s.w.inventory->GetSkillStackSize(s.w.bomb), 1);
  EXPECT_EQ(s.w.prefs->Durable("BOMB_SKILL"), 1);
  EXPECT_EQ(s.w.prefs->Get("Gem"), 50);
}

TEST(SkillCard, ThePriceIsTheEntryOfTheActiveBuildIndex) {
  // Build index n takes entry n - 1: index 2 gives 50 and index 4 gives 90. Index 6 is held to the
  // last entry and index 0 to the first.
  struct Case {
    int scene, price;
  };
  // Scenes outside the four-entry table take the nearest entry.
  for (const Case c : {Case{1, 30}, Case{2, 50}, Case{4, 90}, Case{6, 90}, Case{0, 30}}) {
    SCOPED_TRACE(c.scene);
    CardScene s(c.scene);
    EXPECT_EQ(s.price->text, std::to_string(c.price));
    // 100 covers the dearest entry, 90, so the purchase goes through in every case and the balance
    // shows which price was charged.
    s.Gems(100);
    s.card->Buy();
    EXPECT_EQ(s.w.prefs->Get("Gem"), 100 - c.price);
  }
}

TEST(SkillCard, ACardWithNoPriceTableSellsNothing) {
  CardScene s(2);
  s.w.bomb->pricePerLevel.clear();
  // The label was filled from the full table when the scene ran, so the card has to apply its data
  // again to show the change.
  s.card->ApplyData();
  EXPECT_EQ(s.price->text, "-");
  s.Gems(100);
  // With 100 gems in hand the refusal cannot be for want of gems. A missing price must not count
  // as a price of 0, which would give the use away.
  s.card->Buy();
  EXPECT_EQ(s.w.inventory->GetSkillStackSize(s.w.bomb), 0);
  EXPECT_EQ(s.w.prefs->Get("Gem"), 100);
}

}  // namespace
}  // namespace hd
