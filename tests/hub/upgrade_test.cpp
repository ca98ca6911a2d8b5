// The upgrade shop: price steps through a tier, purchases, the model swap
// of a completed machine tier, the battery tiers, "Full!", the camera
// offsets, loading a stored tier, and tier indices past the tables.
#include "HubFixture.h"

#include <cmath>

#include "core/ParticleEffect.h"
#include "core/UiImage.h"
#include "hub/UpgradeManager.h"

namespace hd::test {
namespace {

struct StepCase {
  int count, start, target, step;
};

TEST(UpgradePrices, FivePriceStepsSpreadEvenlyOverATier) {
  const StepCase cases[] = {
      {0, 0, 5, 0}, {1, 0, 5, 1}, {4, 0, 5, 4},  // a step for every purchase
      {5, 5, 15, 0}, {6, 5, 15, 0}, {7, 5, 15, 1}, {14, 5, 15, 4},  // a step for every two
      {2, 5, 15, 0},   // below the tier's start: the first step
      {90, 5, 15, 4},  // far past it: the last
      {3, 4, 4, 4},    // a tier without length counts as complete
      {3, 6, 4, 4},
  };
  for (const StepCase& c : cases)
    EXPECT_EQ(UpgradeManager::PriceStep(UpgradeManager::Progress(c.count, c.start, c.target)), c.step)
        << c.count << " in " << c.start << ".." << c.target;
  EXPECT_FLOAT_EQ(UpgradeManager::Progress(7, 5, 15), 0.2f);
  EXPECT_FLOAT_EQ(UpgradeManager::Progress(5, 5, 5), 1);
}

TEST(UpgradePrices, PricesAreShownAsPlainDecimalsNeverAsExponents) {
  const std::pair<float, const char*> cases[] = {
      {150, "150"},         {12.5f, "12.5"},   {99.5f, "99.5"},          {0.1f, "0.1"}, {0, "0"},
      {-0.0f, "0"},         {1250000, "1250000"}, {3e9f, "3000000000"}, {2.25f, "2.25"},
      {1234567.8f, "1234568"},
  };
  for (const auto& [price, text] : cases) EXPECT_EQ(UpgradeManager::FormatPrice(price), text) << price;
}

// Two machine tiers (0..5 and 5..15) and two battery tiers (0..5, 5..15),
// the shop's labels, bars, icons, cameras and effects, and the models the
// machine tiers earn.
class UpgradeTest : public ::testing::Test, public HubWorld {
 protected:
  void Make() {
    MakeLevel();
    SceneObject* shop = Inactive("UpgradeShop");
    upgrades = shop->AddComponent<UpgradeManager>();
    auto label = [&](const char* name) { return world.CreateObject(name, shop)->AddComponent<TextLabel>(); };
    auto image = [&](const char* name) { return world.CreateObject(name, shop)->AddComponent<UiImage>(); };
    upgrades->digginPriceText = powerPrice = label("PowerPrice");
    upgrades->energyPriceText = energyPrice = label("EnergyPrice");
    upgrades->machineIcon = machineIcon = image("MachineIcon");
    upgrades->energyIcon = energyIcon = image("EnergyIcon");
    upgrades->machineLevelProgressFill = machineBar = image("MachineBar");
    upgrades->energyLevelProgressFill = energyBar = image("EnergyBar");
    machineBar->SetFillAmount(0);
    energyBar->SetFillAmount(0);
    SceneObject* cams = world.CreateObject("Cameras", shop);
    upgradeCam = world.CreateObject("UpgradeCam", cams);
    upgradeCam->SetLocalPosition({1, 4, -6});
    storeCam = world.CreateObject("StoreCam", cams);
    storeCam->SetLocalPosition({-1, 4, -6});
    upgrades->upgradeCameraTransform = upgradeCam;
    upgrades->storeCameraTransform = storeCam;
    upgrades->playerTransform = holder;
    visual = world.CreateObject("Visual", shop)->AddComponent<ParticleEffect>();
    power = world.CreateObject("Power", shop)->AddComponent<ParticleEffect>();
    for (ParticleEffect* p : {visual, power}) {
      p->playOnAwake = false;
      p->loop = false;
      p->duration = 0.5f;
      p->lifetime = 0.2f;
    }
    upgrades->visualUpgradeParticles = visual;
    upgrades->powerUpgradeParticles = power;
    upgrades->upgradeAnimationDuration = 0.5f;
    upgrades->upgradeAnimationCurve = Curve::Linear(0, 0.5f, 1, 1.25f);

    SceneObject* templates = Inactive("Templates", shop);
    tierModel[0] = MakeModel("Model1", templates);
    tierModel[1] = MakeModel("Model2", templates);
    MachineLevels first{0, 5, {{2, 100}, {2, 150}, {3, 200}, {3, 300}, {4, 400}}, "machine/1", tierModel[0]};
    MachineLevels second{5, 15, {{5, 10}, {5, 20}, {6, 30}, {6, 40}, {7, 50}}, "machine/2", tierModel[1]};
    upgrades->machineLevels = {first, second};
    EnergyLevels cells{0, 5, {{10, 5}, {10, 6}, {10, 7}, {10, 8}, {10, 9}}, "battery/1", 0};
    EnergyLevels packs{5, 15, {{20, 10}, {20, 11}, {20, 12}, {20, 13}, {20, 14}}, "battery/2", 1};
    upgrades->energyLevels = {cells, packs};
    shop->SetActive(true);
    Frame();
  }

  void Cash(int amount) { prefs->Set("Cash", amount); }
  int StoredCash() { return prefs->Get("Cash", 0); }
  // Buys power n times with plenty of cash, a frame between purchases (the
  // price step of a purchase is that of the frame before).
  void BuyPower(int n) {
    for (int i = 0; i < n; ++i) {
      Cash(100000);
      upgrades->UpgradeDiggingPower();
      Frame();
    }
  }
  void BuyCapacity(int n) {
    for (int i = 0; i < n; ++i) {
      Cash(100000);
      upgrades->UpgradeMachineEnergyCapacity();
      Frame();
    }
  }
  SceneObject* Model() const { return holder->GetChild(0); }
  std::string ModelName() const { return Model() ? Model()->name : ""; }

  UpgradeManager* upgrades = nullptr;
  TextLabel *powerPrice = nullptr, *energyPrice = nullptr;
  UiImage *machineIcon = nullptr, *energyIcon = nullptr, *machineBar = nullptr, *energyBar = nullptr;
  SceneObject *upgradeCam = nullptr, *storeCam = nullptr;
  ParticleEffect *visual = nullptr, *power = nullptr;
  SceneObject* tierModel[2] = {};
};

const std::string kSuffix(UpgradeManager::kPriceSuffix);

TEST_F(UpgradeTest, EachPurchaseOfATierPaysItsOwnStepAndTheLastSwapsTheModel) {
  Make();
  const float basePower = data->DiggingPower;
  EXPECT_EQ(powerPrice->text, "100" + kSuffix);
  const int prices[] = {100, 150, 200, 300, 400};
  const float adds[] = {2, 2, 3, 3, 4};
  float expected = basePower;
  for (int i = 0; i < 5; ++i) {
    Cash(prices[i] + 7);
    upgrades->UpgradeDiggingPower();
    expected += adds[i];
    EXPECT_EQ(StoredCash(), 7) << "purchase " << i;
    EXPECT_EQ(data->DiggingPower, expected) << "purchase " << i;
    EXPECT_EQ(prefs->Get(Keys::CurrentPowerLevel), i + 1);
    EXPECT_EQ(prefs->Get(Keys::DiggingPower), static_cast<int>(expected));
    Frames(30);  // the bar eases toward the progress
    if (i < 4) {
      EXPECT_NEAR(machineBar->fillAmount, (i + 1) / 5.0f, 0.01f) << "purchase " << i;
    }
  }
  // The fifth completed the tier: the first tier's model is the machine's
  // now, the next tier begins with its bar at 0 and its own price and icon.
  EXPECT_EQ(ModelName(), "Model1");
  EXPECT_EQ(holder->childCount(), 1u);
  EXPECT_TRUE(probe->activeInHierarchy());  // nothing but the model was replaced
  EXPECT_EQ(upgrades->currentMachineLevel, 1);
  EXPECT_EQ(prefs->Get(Keys::MachineLevel), 1);
  EXPECT_EQ(machineIcon->sprite, "machine/2");
  EXPECT_NEAR(machineBar->fillAmount, 0, 0.01f);
  EXPECT_EQ(powerPrice->text, "10" + kSuffix);
}

TEST_F(UpgradeTest, APurchaseComparesAndDeductsThePriceTruncated) {
  Make();
  upgrades->machineLevels[0].levelPrices[0].y = 99.5f;
  Frame();
  EXPECT_EQ(powerPrice->text, "99.5" + kSuffix);
  Cash(98);
  upgrades->UpgradeDiggingPower();
  EXPECT_EQ(StoredCash(), 98);  // too little: nothing happens
  EXPECT_FALSE(prefs->Has(Keys::CurrentPowerLevel));
  Cash(99);
  upgrades->UpgradeDiggingPower();
  EXPECT_EQ(StoredCash(), 0);
  EXPECT_EQ(upgrades->diggingPowerLevel, 1);
}

TEST_F(UpgradeTest, ANewModelGrowsUnlessItComesWithTheScenesFirstPurchase) {
  Make();
  // The scene's first purchase completes the tier: no grow, the power effect instead.
  upgrades->diggingPowerLevel = 4;
  Frame();
  BuyPower(1);
  ASSERT_EQ(ModelName(), "Model1");
  EXPECT_EQ(Model()->localScale(), Vec3::One());
  EXPECT_FALSE(visual->isPlaying());
  EXPECT_TRUE(power->isPlaying());

  // The next tier completed later grows its model along the curve and ends
  // on the curve's last value exactly.
  BuyPower(9);
  ASSERT_EQ(ModelName(), "Model1");
  BuyPower(1);
  ASSERT_EQ(ModelName(), "Model2");
  EXPECT_TRUE(visual->isPlaying());
  Frames(5);
  const float mid = Model()->localScale().x;
  EXPECT_GT(mid, 0.5f);
  EXPECT_LT(mid, 1.25f);
  Frames(30);
  EXPECT_EQ(Model()->localScale(), (Vec3{1.25f, 1.25f, 1.25f}));
}

TEST_F(UpgradeTest, TheLastMachineTierShowsFullAndMovesTheUpgradeCameraOneUnitMore) {
  Make();
  BuyPower(15);
  EXPECT_EQ(ModelName(), "Model2");
  EXPECT_EQ(powerPrice->text, "Full!");
  EXPECT_EQ(machineBar->fillAmount, 1);
  EXPECT_TRUE(prefs->Has(Keys::isMachineLevelFull));
  EXPECT_EQ(upgrades->currentMachineLevel, 1);  // stays on the last tier
  const int cash = StoredCash();
  const float powerNow = data->DiggingPower;
  upgrades->UpgradeDiggingPower();
  EXPECT_EQ(StoredCash(), cash);
  EXPECT_EQ(data->DiggingPower, powerNow);

  Frames(120);  // the upgrade camera eases, the store camera jumps
  EXPECT_NEAR(upgradeCam->localPosition().z, -6 + 1 + 1, 1e-3f);
  EXPECT_EQ(storeCam->localPosition(), (Vec3{-1, 4, -5}));
  EXPECT_EQ(upgradeCam->localPosition().x, 1);
}

TEST_F(UpgradeTest, CapacityRefillsTheMachineAndTheLastBatteryTierEndsFull) {
  Make();
  TractorBattery* battery = Model()->GetComponent<TractorBattery>();
  BuyCapacity(1);
  EXPECT_EQ(data->MachineEnergyCapacity, 110);
  EXPECT_EQ(data->MachineEnergy, 110);
  EXPECT_EQ(prefs->Get(Keys::MachineFuelCapacity), 110);
  EXPECT_EQ(prefs->Get(Keys::CurrentCapacityLevel), 1);
  EXPECT_EQ(upgrades->currentEnergyLevel, 0);  // the tier moves on with its bar, not with the purchase

  BuyCapacity(4);
  Frames(30);  // the bar fills past 0.95: the next battery model
  EXPECT_EQ(upgrades->currentEnergyLevel, 1);
  EXPECT_EQ(prefs->Get(Keys::EnergyLevel), 1);
  EXPECT_TRUE(battery->battries[1]->activeSelf());
  EXPECT_FALSE(battery->battries[0]->activeSelf());
  EXPECT_EQ(energyIcon->sprite, "battery/2");
  EXPECT_EQ(energyPrice->text, "10" + kSuffix);

  BuyCapacity(10);
  Frames(30);
  EXPECT_TRUE(battery->battries[2]->activeSelf());
  EXPECT_TRUE(prefs->Has(Keys::isEnergyLevelFull));
  EXPECT_EQ(energyPrice->text, "Full!");
  EXPECT_EQ(energyBar->fillAmount, 1);
  Frames(30);
  EXPECT_EQ(battery->battries[2]->localScale(), (Vec3{1.25f, 1.25f, 1.25f}));  // grown, like a model
  const float capacity = data->MachineEnergyCapacity;
  BuyCapacity(1);
  EXPECT_EQ(data->MachineEnergyCapacity, capacity);
}

TEST_F(UpgradeTest, AStoredTierShowsTheEarnedModelAtOnceWithoutGrowing) {
  prefs->Set(Keys::MachineLevel, 1);
  prefs->Set(Keys::CurrentPowerLevel, 7);
  Make();
  // Tier 1 is the current one: the model of tier 0, the icon of tier 1.
  EXPECT_EQ(ModelName(), "Model1");
  EXPECT_EQ(holder->childCount(), 1u);
  EXPECT_EQ(machineIcon->sprite, "machine/2");
  EXPECT_EQ(Model()->localScale(), Vec3::One());
  EXPECT_FALSE(visual->isPlaying());
  EXPECT_EQ(upgrades->diggingPowerLevel, 7);
  Frame();
  EXPECT_EQ(powerPrice->text, "20" + kSuffix);
}

TEST_F(UpgradeTest, AFullMachineLoadsTheLastModelWithFullAndTheExtraCameraUnit) {
  prefs->Set(Keys::MachineLevel, 1);
  prefs->Set(Keys::isMachineLevelFull, 1);
  Make();
  EXPECT_EQ(ModelName(), "Model2");
  EXPECT_EQ(powerPrice->text, "Full!");
  EXPECT_EQ(machineBar->fillAmount, 1);
  Frames(120);
  EXPECT_NEAR(upgradeCam->localPosition().z - storeCam->localPosition().z, 1, 1e-3f);
}

// Saves the tables no longer match (a crash before the full flag was
// flushed, a build with fewer tiers) read no tier past the lists.
TEST_F(UpgradeTest, TierIndicesPastTheTablesBehaveAsFull) {
  prefs->Set(Keys::EnergyLevel, 2);  // the number of battery tiers, without the flag
  prefs->Set(Keys::MachineLevel, 5);
  Make();
  Frame();
  EXPECT_EQ(energyPrice->text, "Full!");
  EXPECT_EQ(energyBar->fillAmount, 1);
  EXPECT_EQ(powerPrice->text, "Full!");
  EXPECT_EQ(ModelName(), "Model2");
  Cash(100000);
  upgrades->UpgradeMachineEnergyCapacity();
  upgrades->UpgradeDiggingPower();
  EXPECT_EQ(StoredCash(), 100000);
}

TEST_F(UpgradeTest, ABatteryTierPastTheMachinesModelsKeepsTheLastModel) {
  Make();
  upgrades->energyLevels.push_back({15, 17, {{5, 20}}, "battery/3", 2});
  TractorBattery* battery = Model()->GetComponent<TractorBattery>();
  BuyCapacity(17);
  Frames(30);
  EXPECT_EQ(upgrades->currentEnergyLevel, 3);  // one past the three battery models
  EXPECT_TRUE(prefs->Has(Keys::isEnergyLevelFull));
  EXPECT_TRUE(battery->battries[2]->activeSelf());
  EXPECT_EQ(energyPrice->text, "Full!");
}

TEST_F(UpgradeTest, AShortPriceListKeepsItsLastEntryAndAnEmptyTierIsComplete) {
  Make();
  upgrades->energyLevels[0].levelPrices = {{10, 5}, {10, 6}};
  BuyCapacity(4);
  EXPECT_EQ(energyPrice->text, "6" + kSuffix);  // step 3, past the list's end
  EXPECT_EQ(StoredCash(), 100000 - 6);

  // An empty machine tier: complete at once, its purchase moves on.
  upgrades->machineLevels[0].levelTarget = 0;
  Frames(30);
  EXPECT_NEAR(machineBar->fillAmount, 1, 0.01f);
  EXPECT_EQ(powerPrice->text, "400" + kSuffix);
  BuyPower(1);
  EXPECT_EQ(upgrades->currentMachineLevel, 1);
  EXPECT_EQ(ModelName(), "Model1");
}

}  // namespace
}  // namespace hd::test
