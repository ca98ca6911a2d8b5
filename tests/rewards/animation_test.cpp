// The counter animations: the unit burst of an animated credit (unit count,
// pool growth, reuse) and the counter pulse (count, colour, scale).
#include <gtest/gtest.h>

#include "rewards/LedgerFixture.h"

namespace hd {
namespace {

using test::LedgerWorld;

const CurrencyItem& Item(LedgerWorld& w, size_t i) { return w.ledger->currencies[i]; }

TEST(CurrencyBurst, ShowsAtMostMaxUnitsAndCountsTheWholeAmount) {
  struct Case {
    int amount;
    size_t units;
  } cases[] = {{3, 3}, {250, 10}, {10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    LedgerWorld w;
    w.ledger->randomDelayRange = {0.1f, 0.1f};
    w.ledger->AddCurrency("Cash", c.amount, true);
    // The first burst of an empty pool makes exactly the units it needs
    // before the first one shows; that one is on at once.
    EXPECT_EQ(Item(w, 0).currencyPool.size(), c.units);
    EXPECT_EQ(LedgerWorld::ActiveUnits(Item(w, 0)), 1);
    for (const Ref<SceneObject>& unit : Item(w, 0).currencyPool) {
      EXPECT_EQ(unit->parent(), w.cash.holder);
      EXPECT_LE(unit->localPosition().Length(), 180.0f + 1e-3f);
    }
    // Appearing 0.1 s apart; the first leaves 0.1 s after the last showed.
    w.RunSeconds(0.1f * static_cast<float>(c.units));
    EXPECT_EQ(LedgerWorld::ActiveUnits(Item(w, 0)), static_cast<int>(c.units));
    w.RunSeconds(4);
    EXPECT_EQ(LedgerWorld::ActiveUnits(Item(w, 0)), 0);
    EXPECT_EQ(Item(w, 0).currencyPool.size(), c.units);
    EXPECT_EQ(w.cash.text->text, std::to_string(c.amount));
    EXPECT_EQ(w.cash.text->color, test::kRest);
    EXPECT_EQ(w.cash.icon->localScale(), Vec3::One());
    EXPECT_EQ(w.cash.text->object()->localScale(), Vec3::One());
  }
}

TEST(CurrencyBurst, ACappedCreditStillShowsTheRequestedUnits) {
  LedgerWorld w;
  w.prefs().Set("Bone", 48);
  w.bone.text->SetText("48");
  w.ledger->AddCurrency("Bone", 5, true);
  EXPECT_EQ(w.prefs().Get("Bone"), 50);
  EXPECT_EQ(Item(w, 2).currencyPool.size(), 5u);
  w.RunSeconds(4);
  EXPECT_EQ(w.bone.text->text, "50");
}

TEST(CurrencyBurst, ACreditOfNothingShowsNoUnitAndFadesBackHalfASecondLater) {
  LedgerWorld w;
  w.cash.text->SetColor(test::kAddition);
  w.ledger->AddCurrency("Cash", 0, true);
  EXPECT_TRUE(Item(w, 0).currencyPool.empty());
  w.Run(1);
  EXPECT_EQ(w.cash.text->text, "0");  // a count of no duration writes the amount at once
  w.Run(28);                           // 0.48 s: still waiting
  EXPECT_EQ(w.cash.text->color, test::kAddition);
  w.Run(6);  // past 0.5 s and the 0.05 s fade
  EXPECT_EQ(w.cash.text->color, test::kRest);
}

TEST(CurrencyBurst, UnitsInFlightAreNotFreeAndLandedOnesAreReused) {
  LedgerWorld w;
  w.ledger->randomDelayRange = {0.1f, 0.1f};
  w.ledger->AddCurrency("Gem", 4, true);
  w.RunSeconds(0.6f);  // all four shown (0 to 0.3 s), none landed (from 0.9 s)
  w.ledger->AddCurrency("Gem", 3, true);
  EXPECT_GE(Item(w, 1).currencyPool.size(), 5u);  // the busy units were not taken
  w.RunSeconds(5);
  const size_t made = Item(w, 1).currencyPool.size();
  EXPECT_EQ(LedgerWorld::ActiveUnits(Item(w, 1)), 0);
  EXPECT_EQ(w.gem.text->text, "107");

  // Once all have landed a new burst takes landed units and makes none.
  w.ledger->AddCurrency("Gem", 4, true);
  EXPECT_EQ(Item(w, 1).currencyPool.size(), made);
  w.RunSeconds(5);
  EXPECT_EQ(w.gem.text->text, "111");
}

TEST(CounterPulse, FlashesAndPulsesOnceWhileTheNumberCounts) {
  LedgerWorld w;
  w.ledger->AddCurrency("Cash", 14, false);
  EXPECT_TRUE(Item(w, 0).currencyPool.empty());  // no units for a plain credit
  w.Run(3);  // the first half of the pulse (0.05 s) is over
  EXPECT_EQ(w.cash.icon->localScale(), Vec3(1.1f, 1.1f, 1.1f));
  EXPECT_EQ(w.cash.text->object()->localScale(), Vec3(1.5f, 1.5f, 1.5f));
  EXPECT_EQ(w.cash.text->color, test::kAddition);
  w.Run(3);
  EXPECT_EQ(w.cash.icon->localScale(), Vec3::One());
  EXPECT_EQ(w.cash.text->object()->localScale(), Vec3::One());
  EXPECT_EQ(w.cash.text->text, "2");  // 0.1 of 0.7 s
  w.Run(36);                          // 0.7 s
  EXPECT_EQ(w.cash.text->text, "14");
  EXPECT_EQ(w.cash.text->color, test::kRest);  // faded back after 0.5 s
}

TEST(CounterPulse, ACountStartedDuringAnotherStartsFromTheNumberShown) {
  LedgerWorld w;
  w.ledger->AddCurrency("Cash", 70, false);
  w.Run(21);  // halfway: 35 on show
  EXPECT_EQ(w.cash.text->text, "35");
  w.ledger->AddCurrency("Cash", 10, false);
  w.Run(1);
  EXPECT_EQ(w.cash.text->text, "36");  // from 35 toward 80 now, but the older count writes later
  w.RunSeconds(1);
  EXPECT_EQ(w.cash.text->text, "80");
  EXPECT_EQ(w.cash.icon->localScale(), Vec3::One());
}

TEST(CounterPulse, AnUnreadableCounterTextCountsFromZero) {
  LedgerWorld w;
  w.cash.text->SetText("Cash");
  w.ledger->AddCurrency("Cash", 10, false);
  w.Run(21);
  EXPECT_EQ(w.cash.text->text, "5");
  w.RunSeconds(1);
  EXPECT_EQ(w.cash.text->text, "10");
}

}  // namespace
}  // namespace hd
