// The currency ledger: credits, caps, debits, the unknown id, the counter
// texts and the one-ledger rule.
#include <gtest/gtest.h>

#include "rewards/LedgerFixture.h"
#include "shell/LevelManager.h"

namespace hd {
namespace {

using test::LedgerWorld;

TEST(Ledger, CreditsFromTheStartAmountAndCapsOnlyCredits) {
  struct Case {
    const char* id;
    int stored;  // -1: nothing stored
    int amount;
    int expected;
  } cases[] = {
      {"Gem", -1, 5, 105},   // start amount 100 assumed while nothing is stored
      {"Cash", -1, 7, 7},    // start amount 0
      {"Bone", 48, 5, 50},   // capped at 50
      {"Bone", 60, 1, 50},   // a credit pulls an amount above the cap down to it
      {"Cash", 20, 0, 20},   // a credit of nothing keeps the amount
      {"Cash", 2147483600, 100, 2147483647},  // held at the top of the range, not wrapped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " stored " + std::to_string(c.stored) + " + " + std::to_string(c.amount));
    LedgerWorld w;
    if (c.stored >= 0) w.prefs().Set(c.id, c.stored);
    w.ledger->AddCurrency(c.id, c.amount, false);
    EXPECT_EQ(w.prefs().Get(c.id, -999), c.expected);
  }
}

TEST(Ledger, GetCurrencyAmountReadsTheStoreWithoutTheStartAmount) {
  LedgerWorld w;
  EXPECT_EQ(w.ledger->GetCurrencyAmount("Gem"), 0);
  w.prefs().Set("Elsewhere", 12);  // not in the currency list, still read
  EXPECT_EQ(w.ledger->GetCurrencyAmount("Elsewhere"), 12);

  // The counter shows the start amount after a level start all the same.
  w.ledger->OnLevelStart(1);
  EXPECT_EQ(w.gem.text->text, "100");
  EXPECT_EQ(w.cash.text->text, "0");
}

TEST(Ledger, AnUnknownIdLogsAndChangesNothing) {
  LedgerWorld w;
  w.prefs().Set("Cash", 3);
  const auto before = w.prefs().All();
  w.ledger->AddCurrency("Gold", 10, true);
  w.ledger->AddCurrency("cash", 10, false);  // ids are exact
  EXPECT_EQ(w.prefs().All(), before);
  EXPECT_TRUE(Log::Contains("currencyId not found, check id and that it's in the Currency list."));
  EXPECT_EQ(Log::Lines(LogLevel::Error).size(), 2u);

  // Debits of an unknown id are ignored without a line.
  Log::Clear();
  EXPECT_FALSE(w.ledger->DeductCurrency("Gold", 5));
  EXPECT_FALSE(w.ledger->DeductCurrencyAll("Gold"));
  EXPECT_EQ(w.prefs().All(), before);
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
  w.RunSeconds(2);
  EXPECT_EQ(w.cash.text->text, "0");
  EXPECT_TRUE(w.ledger->currencies[0].currencyPool.empty());
}

// A tile can pay before the ledger's scene has started: the credit waits.
TEST(Ledger, ACreditAskedForBeforeTheLedgerStartsIsAppliedWhenItStarts) {
  LedgerWorld w(false);
  w.ledger->AddCurrency("Cash", 5, false);
  w.ledger->AddCurrency("Bone", 1, true);
  w.ledger->AddCurrency("Gold", 1, false);  // still unknown once the list is read
  EXPECT_FALSE(w.prefs().Has("Cash"));
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
  w.Run(1);
  EXPECT_EQ(w.prefs().Get("Cash"), 5);
  EXPECT_EQ(w.prefs().Get("Bone"), 1);
  EXPECT_EQ(Log::Lines(LogLevel::Error).size(), 1u);
  w.ledger->AddCurrency("Cash", 2, false);  // applied once, not again
  EXPECT_EQ(w.prefs().Get("Cash"), 7);
  w.RunSeconds(2);
  EXPECT_EQ(w.cash.text->text, "7");
}

TEST(Ledger, AnOverLargeDebitGoesNegativeAndTheCounterShowsTheMinus) {
  LedgerWorld w;
  w.prefs().Set("Cash", 20);
  w.cash.text->SetText("20");
  EXPECT_FALSE(w.ledger->DeductCurrency("Cash", 30));
  EXPECT_EQ(w.prefs().Get("Cash"), -10);
  w.RunSeconds(1);
  EXPECT_EQ(w.cash.text->text, "-10");

  // Start amounts apply to debits too.
  w.ledger->DeductCurrency("Gem", 30);
  EXPECT_EQ(w.prefs().Get("Gem"), 70);
}

TEST(Ledger, DeductAllCountsDownToZeroOverSevenTenths) {
  LedgerWorld w;
  w.prefs().Set("Cash", 37);
  w.cash.text->SetText("37");
  EXPECT_FALSE(w.ledger->DeductCurrencyAll("Cash"));
  EXPECT_EQ(w.prefs().Get("Cash", -1), 0);
  EXPECT_EQ(w.cash.text->text, "37");  // the count's first step: nothing has passed yet
  w.Run(21);                           // 0.35 s: halfway, 18.5 less a rounding hair
  EXPECT_EQ(w.cash.text->text, "18");
  w.Run(20);  // 0.683 s
  EXPECT_EQ(w.cash.text->text, "1");
  w.Run(1);   // 0.7 s
  EXPECT_EQ(w.cash.text->text, "0");
}

TEST(Ledger, ASecondLedgerRemovesItselfAndCallsReachTheFirst) {
  LedgerWorld w;
  SceneObject* other = w.world.CreateObject("OtherHUD");
  other->AddComponent<CurrencyManager>();
  w.Run(1);
  EXPECT_EQ(CurrencyManager::Instance.Get(), w.ledger);
  EXPECT_EQ(other->GetComponent<CurrencyManager>(), nullptr);
  EXPECT_TRUE(other->activeSelf());  // only the behaviour went
  CurrencyManager::Instance->AddCurrency("Cash", 4, false);
  EXPECT_EQ(w.prefs().Get("Cash"), 4);
}

TEST(Ledger, RewritesTheCountersAtEveryLevelStartUntilSwitchedOff) {
  LedgerWorld w;
  SceneObject* shell = w.world.CreateObject("Shell");
  LevelManager* levels = shell->AddComponent<LevelManager>();
  // A ledger whose scene starts after the level cycle exists listens to it.
  SceneObject* hud = w.world.CreateObject("LaterHUD");
  w.ledger->object()->SetActive(false);  // the first ledger leaves the stage
  CurrencyManager::Instance.Reset();
  CurrencyManager* ledger = hud->AddComponent<CurrencyManager>();
  ledger->currencies = w.ledger->currencies;
  w.Run(1);

  w.prefs().Set("Cash", 42);
  levels->OnLevelStart.Raise(3);
  EXPECT_EQ(w.cash.text->text, "42");
  EXPECT_EQ(w.gem.text->text, "100");

  hud->SetActive(false);
  hud->SetActive(true);
  w.prefs().Set("Cash", 7);
  levels->OnLevelStart.Raise(4);
  EXPECT_EQ(w.cash.text->text, "42");  // the listener is added only when the scene starts
}

TEST(Ledger, ARepeatedIdKeepsItsFirstItem) {
  LedgerWorld w;
  SceneObject* hud = w.world.CreateObject("HUD2");
  w.ledger->object()->SetActive(false);
  CurrencyManager::Instance.Reset();
  CurrencyManager* ledger = hud->AddComponent<CurrencyManager>();
  ledger->currencies = {w.ledger->currencies[0], w.ledger->currencies[0]};
  ledger->currencies[1].currencyBar = w.gem.bar;
  w.Run(1);
  EXPECT_TRUE(Log::Contains("listed twice"));
  ledger->AddCurrency("Cash", 9, false);
  w.RunSeconds(1);
  EXPECT_EQ(w.cash.text->text, "9");
  EXPECT_EQ(w.gem.text->text, "0");
}

}  // namespace
}  // namespace hd
