// The HUD and collectables content as the levels use it, and the rewards
// sample run through its scripted frames to the stored values expected.
#include <gtest/gtest.h>

#include <map>

#include "core/Log.h"
#include "core/TextLabel.h"
#include "core/UiImage.h"
#include "core/UiPanel.h"
#include "core/World.h"
#include "energy/FuelBar.h"
#include "energy/PlayerData.h"
#include "platform/scene/SceneManagerImpl.h"
#include "rewards/CollectablesManager.h"
#include "rewards/CurrencyManager.h"

namespace hd {
namespace {

// HD_CONTENT_DIR must be defined when this is compiled; both tests load real content from below
// it, so editing that content can break them.
const std::filesystem::path kContent = HD_CONTENT_DIR;

// Gives the newest error line, or an empty string when none was logged. The tests stream it into
// their load assertions, so a failed load prints its reason.
std::string LastError() {
  const auto errors = Log::Lines(LogLevel::Error);
  return errors.empty() ? "" : errors.back();
}

TEST(RewardsContent, TheHudWiresThreeCountersTheGaugeAndThePanel) {
  Log::SetEcho(false);
  // The log is shared by the whole process, so lines left by an earlier test would spoil the error
  // count at the end.
  Log::Clear();
  World world;
  // Declared after the world it works on, so it is destroyed before it.
  SceneManagerImpl scenes(kContent, world);
  SceneObject* hud = scenes.Instantiate("HUD");
  ASSERT_NE(hud, nullptr) << LastError();
  ASSERT_NE(scenes.Instantiate("Collectables"), nullptr) << LastError();
  world.Tick(1 / 60.f);

  const CurrencyManager* ledger = CurrencyManager::Instance.Get();
  ASSERT_NE(ledger, nullptr);
  const char* ids[] = {"Cash", "Gem", "Bone"};
  // Stops the test here on a wrong size, since the loop below indexes three entries. Their order
  // counts too: each entry is compared with the id at the same position.
  ASSERT_EQ(ledger->currencies.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const CurrencyItem& item = ledger->currencies[i];
    // An assertion rather than an expectation, because both references are followed in the next
    // lines.
    ASSERT_TRUE(item.currency && item.currencyBar) << i;
    EXPECT_EQ(item.currency->GetID(), ids[i]);
    EXPECT_TRUE(item.currencyBar->currencyIcon);
    EXPECT_TRUE(item.currencyBar->currencyText);
    EXPECT_TRUE(item.currencyPrefab);
    EXPECT_FALSE(item.currencyPrefab->activeInHierarchy());  // a template, never shown itself
    EXPECT_TRUE(item.poolHolder);
  }
  const FuelBar* gauge = FuelBar::Instance.Get();
  ASSERT_NE(gauge, nullptr);
  EXPECT_TRUE(gauge->FuelFillImage && gauge->capacityText && gauge->FuelCanImage);
  const SceneObject* panel = hud->FindChild("LowBatteryPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->GetComponent<UiPanel>(), nullptr);
  EXPECT_FALSE(panel->activeSelf());  // shown only when the machine runs dry
  EXPECT_NE(hud->FindChild("Skills"), nullptr);  // the slot the skill UI may fill

  // The pool holds pieces of all three kinds, each found by its own tag.
  const CollectablesManager* collectables = CollectablesManager::instance.Get();
  ASSERT_NE(collectables, nullptr);
  PoolManager* pool = collectables->collecatablesPoolManager.Get();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->pooledObjects.size(), 65u);
  for (const Ref<SceneObject>& t : {collectables->GoldPrefab, collectables->GemPrefab, collectables->BonePrefab}) {
    ASSERT_TRUE(t);
    SceneObject* piece = pool->GetPooledObject(t->tag);
    ASSERT_NE(piece, nullptr) << t->tag;
    EXPECT_NE(piece->GetComponent<CollectableAnimator>(), nullptr);
  }
  // Covers everything since the clear, so a content fault that is only logged still fails the
  // test.
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << LastError();
}

TEST(RewardsContent, TheSampleCreditsSpendsPicksAndCharges) {
  Log::SetEcho(false);
  Log::Clear();
  World world;
  SceneManagerImpl scenes(kContent, world);
  ASSERT_TRUE(scenes.LoadSceneFile(kContent / "samples/rewards_demo.json")) << LastError();
  // 200 frames of 1/60 s are about 3.3 s, which has to cover the whole script and the animations
  // it starts.
  for (int i = 0; i < 200; ++i) world.Tick(1 / 60.f);

  std::map<std::string, int32_t> stored;
  // Looking up a missing key in this map gives 0, so a value that was never stored fails the
  // non-zero comparisons below.
  for (const auto& [key, value] : world.prefs().All()) stored[key] = value;
  EXPECT_EQ(stored["Cash"], 20);  // 25 + 25 - 30
  EXPECT_EQ(stored["Gem"], 7);    // 12 animated, less 5
  EXPECT_EQ(stored["Bone"], 1);   // the picked bone
  EXPECT_EQ(stored["MACHINE_FUEL_BAR"], 90);  // 100 - 35, charged back to 100, - 10
  EXPECT_EQ(stored["MACHINE_FUEL_CAPACITY"], 100);
  EXPECT_EQ(stored["DIGGING_POWER"], 100);
  // Checked with count, as indexing would insert the key. Gold is not among the ledger's ids, and
  // an unknown id is logged.
  EXPECT_FALSE(stored.count("Gold"));
  EXPECT_TRUE(Log::Contains("currencyId not found, check id and that it's in the Currency list."));

  // The counters have caught up and every flying unit and piece is back.
  std::map<std::string, std::string> shown;
  for (const CurrencyItem& item : CurrencyManager::Instance->currencies) {
    shown[item.currency->GetID()] = item.currencyBar->currencyText->text;
    for (const Ref<SceneObject>& unit : item.currencyPool) EXPECT_FALSE(unit->activeSelf());
  }
  EXPECT_EQ(shown["Cash"], "20");
  EXPECT_EQ(shown["Gem"], "7");
  EXPECT_EQ(shown["Bone"], "1");
  EXPECT_EQ(FuelBar::Instance->capacityText->text, "100 L");
  // 90 of 100 is 0.9. The bar eases toward that fraction, hence the wide tolerance, while the
  // label shows the capacity and not the energy left.
  EXPECT_NEAR(FuelBar::Instance->FuelFillImage->fillAmount, 0.9f, 0.01f);
  for (const Ref<SceneObject>& piece : CollectablesManager::instance->collecatablesPoolManager->pooledObjects)
    EXPECT_FALSE(piece->activeInHierarchy());
  EXPECT_FALSE(PlayerData::instace->lowBatteryPopup->Visible());
}

}  // namespace
}  // namespace hd
