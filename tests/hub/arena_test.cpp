// The hub's zones: the shops open and close in order around the machine's
// stay, the museum takes every bone held (durably, with the deduction), the
// compass guides a drained machine out of the museum to the station, and
// the pad charges faster with every capacity upgrade.
#include "HubFixture.h"

#include <filesystem>

#include "compass/CompassManager.h"
#include "core/ParticleEffect.h"
#include "core/UiButton.h"
#include "core/VirtualCamera.h"
#include "hub/ArenaManager.h"
#include "hub/MuseumManager.h"
#include "hub/ZoneExit.h"
#include "machine/FloatingJoystick.h"

namespace hd::test {
namespace {

// Adds the hub's zones, the compass and the joystick to the level built by HubWorld. GoogleTest
// makes a new fixture object for each test, so no test sees another's world or store.
class ArenaTest : public ::testing::Test, public HubWorld {
 protected:
  // The store is a parameter so that a derived fixture can run the same hub on a file. By default
  // it lives in memory.
  explicit ArenaTest(std::shared_ptr<PrefsStore> store = std::make_shared<MemoryPrefsStore>()) : HubWorld(store) {}

  void SetUp() override {
    // Has to come first: the lines below place the machine, and the arena is handed it as its
    // player.
    MakeLevel();
    // The start is away from the zone spots and turned by 130 degrees, so both a glide and a turn
    // can be observed. The height of 0.5 differs from the spots' 0, which shows whether a glide
    // keeps the machine's own height.
    machine->SetPosition({0, 0.5f, -10});
    machine->SetEulerAngles({0, 130, 0});
    SceneObject* stickObject = world.CreateObject("Stick");
    stick = stickObject->AddComponent<FloatingJoystick>();

    // The compass root stays inactive until its targets are filled in, so the component does not
    // start with an empty list.
    SceneObject* compassRoot = Inactive("Compass");
    world.CreateObject("Arrow", compassRoot)->SetActive(false);
    compass = compassRoot->AddComponent<CompassManager>();
    station = world.CreateObject("Station");
    // The station is the sole target here. A test that needs guidance to another place has to add
    // it.
    compass->targets = {{station, TargetType::GasStation}};
    compassRoot->SetActive(true);

    // Like the compass, the hub is wired while inactive and switched on as a whole, so its
    // managers find their references set when they start.
    SceneObject* hub = Inactive("Hub");
    museum = world.CreateObject("Museum", hub)->AddComponent<MuseumManager>();
    // The next-level button depends on this target: with 9 bones it stays hidden on leaving a
    // shop, with 10 it returns.
    museum->targetBones = 10;
    arena = hub->AddComponent<ArenaManager>();
    // The chained assignment also keeps a plain pointer in the fixture, so tests can read the
    // camera without going through the arena.
    arena->upgradeModeCam = upgradeCam = world.CreateObject("UpgradeCam", hub)->AddComponent<VirtualCamera>();
    arena->storeModeCam = storeCam = world.CreateObject("StoreCam", hub)->AddComponent<VirtualCamera>();
    arena->musuemModeCam = museumCam = world.CreateObject("MuseumCam", hub)->AddComponent<VirtualCamera>();
    arena->machineUpgradeCards = cards = world.CreateObject("Cards", hub);
    arena->StoreWindow = window = world.CreateObject("StoreWindow", hub);
    // Both windows start closed, so a test that finds one open knows the zone's handler opened it.
    cards->SetActive(false);
    window->SetActive(false);
    arena->playerTransform = machine;
    arena->statueTransform = statue = world.CreateObject("Statue", hub);
    statue->SetPosition({-6, 0, -20});
    arena->upgradeZoneTransform = upgradeSpot = world.CreateObject("UpgradeSpot", hub);
    upgradeSpot->SetPosition({6, 0, -12});
    arena->storeZoneTransform = storeSpot = world.CreateObject("StoreSpot", hub);
    storeSpot->SetPosition({-4, 0, -13});
    auto* sparks = world.CreateObject("Sparks", hub)->AddComponent<ParticleEffect>();
    sparks->playOnAwake = false;
    arena->chargingParticleSystem = particles = sparks;
    for (int i = 0; i < 3; ++i) {
      UiButton* b = world.CreateObject("SkillButton" + std::to_string(i), hub)->AddComponent<UiButton>();
      buttons.push_back(b);
      arena->skillButtons.push_back(b);
    }
    arena->museumManager = museum;
    hub->SetActive(true);
    Frame();
  }

  ArenaManager* arena = nullptr;
  MuseumManager* museum = nullptr;
  FloatingJoystick* stick = nullptr;
  CompassManager* compass = nullptr;
  SceneObject *station = nullptr, *statue = nullptr, *upgradeSpot = nullptr, *storeSpot = nullptr;
  SceneObject *cards = nullptr, *window = nullptr;
  VirtualCamera *upgradeCam = nullptr, *storeCam = nullptr, *museumCam = nullptr;
  ParticleEffect* particles = nullptr;
  std::vector<UiButton*> buttons;
};

// True only if every button has the wanted state, so a mixed set fails for either value. An empty
// list would pass, but SetUp adds three buttons.
bool Interactable(const std::vector<UiButton*>& buttons, bool want) {
  for (const UiButton* b : buttons)
    if (b->interactable != want) return false;
  return true;
}

TEST_F(ArenaTest, TheUpgradeZoneOpensTheShopParksTheMachineAndClosesInOrder) {
  // The button is shown beforehand, otherwise its absence after entering would prove nothing.
  levels->ShowNextLevelButton();
  ASSERT_TRUE(stick->running);
  arena->OnEnterUpgradeMode();
  EXPECT_EQ(upgradeCam->priority, 11);
  EXPECT_TRUE(cards->activeSelf());
  EXPECT_FALSE(levels->isNextButtonActive());
  EXPECT_FALSE(stick->running);
  // At 50 frames a second this is 30 frames.
  Seconds(0.6f);  // the glide onto the spot, and the turn to face +z
  EXPECT_NEAR(machine->position().x, 6, 1e-4f);
  EXPECT_NEAR(machine->position().z, -12, 1e-4f);
  // The spot lies at height 0, so the glide takes over x and z and leaves the height alone.
  EXPECT_NEAR(machine->position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(machine->forward().z, 1, 1e-4f);

  // 9 of 10 bones: the button stays hidden after the shop; 10 of 10: it shows again.
  museum->currentBones = 9;
  // The bone count is set directly, without a delivery, so the exit alone decides about the
  // button.
  arena->OnExitUpgradeMode();
  EXPECT_EQ(upgradeCam->priority, 0);
  EXPECT_FALSE(cards->activeSelf());
  EXPECT_TRUE(stick->running);
  EXPECT_FALSE(levels->isNextButtonActive());
  arena->OnEnterUpgradeMode();
  museum->currentBones = 10;
  arena->OnExitUpgradeMode();
  EXPECT_TRUE(levels->isNextButtonActive());
}

TEST_F(ArenaTest, TheSkillButtonsStayDisabledForAsLongAsTheMachineIsInTheStore) {
  arena->OnEnterStoreMode();
  EXPECT_EQ(storeCam->priority, 11);
  EXPECT_TRUE(window->activeSelf());
  EXPECT_FALSE(stick->running);
  // Looks at 0.5, 1 and 1.5 seconds, well past the end of the glide, so buttons released on
  // arrival or by a short timer would be caught.
  for (int i = 0; i < 3; ++i) {
    Seconds(0.5f);
    EXPECT_TRUE(Interactable(buttons, false)) << i;
  }
  EXPECT_NEAR(machine->position().x, -4, 1e-4f);
  EXPECT_NEAR(machine->position().z, -13, 1e-4f);
  EXPECT_FALSE(levels->isNextButtonActive());

  arena->OnExitStoreMode();
  EXPECT_TRUE(Interactable(buttons, true));
  EXPECT_EQ(storeCam->priority, 0);
  EXPECT_TRUE(stick->running);
  EXPECT_FALSE(window->activeSelf());
  EXPECT_FALSE(levels->isNextButtonActive());  // 0 of 10
}

TEST_F(ArenaTest, EnteringTheMuseumWithoutBonesOnlyRaisesItsCamera) {
  arena->OnEnterMusuem();
  EXPECT_EQ(museumCam->priority, 11);
  Seconds(1);
  EXPECT_EQ(museum->currentBones, 0);
  // Checks for the keys themselves and not for a value of 0: an empty visit must not write to the
  // store at all.
  EXPECT_FALSE(prefs->Has(Keys::StatueProgression));
  EXPECT_FALSE(prefs->Has("Bone"));
  EXPECT_TRUE(collectables->LaunchingBursts().empty());
  arena->OnExitMusuem();
  EXPECT_EQ(museumCam->priority, 0);
}

TEST_F(ArenaTest, EnteringTheMuseumHandsOverEveryBoneAndTenPiecesFlyToTheStatue) {
  prefs->Set("Bone", 7);
  arena->OnEnterMusuem();
  // Both keys are read before any frame has run, so the handover happens within the call and does
  // not wait for the flying pieces.
  EXPECT_EQ(prefs->Get("Bone", -1), 0);
  EXPECT_EQ(prefs->Get(Keys::StatueProgression), 7);
  EXPECT_EQ(collectables->targetTransform.Get(), statue);
  // The number of pieces does not follow the 7 bones held. It equals the bone pool's size in
  // HubWorld.
  EXPECT_EQ(collectables->collectableAnimators.size(), 10u);
  // The museum's own count is read only after the flight has had time to end, while the stored
  // progress was complete at once.
  Seconds(3);
  EXPECT_EQ(museum->currentBones, 7);
}

// The museum keeps the delivered bones durable together with the deduction:
// a second store opened on the same file right after the delivery (as the
// game after a crash) finds both.
class ArenaOnFileTest : public ArenaTest {
 protected:
  // Static because it runs before the base class is constructed, when no member of the object
  // exists yet. For the same reason the path is a static member.
  static std::shared_ptr<PrefsStore> OpenFile() {
    // The process id keeps test runs going on at the same time from sharing a file. A leftover of
    // the same name is removed, so the store starts empty.
    path = std::filesystem::temp_directory_path() / ("hoverdig-arena-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    auto opened = SqlitePrefsStore::Open(path.string());
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed opening is
    // recorded here and the function goes on.
    EXPECT_TRUE(opened.store) << opened.reason;
    return std::shared_ptr<PrefsStore>(std::move(opened.store));
  }
  ArenaOnFileTest() : ArenaTest(OpenFile()) {}
  ~ArenaOnFileTest() override { std::filesystem::remove(path); }
  static inline std::filesystem::path path;
};

TEST_F(ArenaOnFileTest, TheDeliveredBonesAndTheDeductionAreDurableTogether) {
  prefs->Set("Bone", 4);
  // Puts the 4 bones on disk before the visit, so a 0 found later can only come from the museum's
  // deduction.
  prefs->Flush();
  arena->OnEnterMusuem();
  // The first store is still open and the test has not flushed it since the delivery. What the
  // second one reads must have been written out by OnEnterMusuem itself.
  auto reopened = SqlitePrefsStore::Open(path.string());
  ASSERT_TRUE(reopened.store) << reopened.reason;
  EXPECT_EQ(reopened.store->Get(std::string(Keys::StatueProgression), -1), 4);
  EXPECT_EQ(reopened.store->Get("Bone", -1), 0);
}

TEST_F(ArenaTest, LeavingTheMuseumDrainedPointsTheCompassAtTheStation) {
  // Half a unit is nearly empty but not drained, so leaving gives no guidance. Only 0 does.
  data->SetMachineEnergy(0.5f);
  arena->OnExitMusuem();
  EXPECT_EQ(compass->GetCurrentTarget(), TargetType::Null);
  data->SetMachineEnergy(0);
  arena->OnExitMusuem();
  EXPECT_EQ(compass->GetCurrentTarget(), TargetType::GasStation);
  EXPECT_EQ(compass->targetTransform.Get(), station);
}

TEST_F(ArenaTest, EachCapacityUpgradeAddsToTheChargeOfEveryStayStep) {
  // Level 3 adds 0.09 to the base amount of 0.2, so one stay step takes 50 to 50.29.
  prefs->Set(Keys::CurrentCapacityLevel, 3);
  arena->chargingAmount = 0.2f;
  data->SetMachineEnergy(50);
  // Entering opens the charge. Without it the last step would fill the machine but not complete or
  // save anything.
  arena->OnEnterChargingStation();
  EXPECT_TRUE(data->_isCharging);
  arena->OnStayChargingStation();
  EXPECT_NEAR(data->MachineEnergy, 50.29f, 1e-4f);
  EXPECT_TRUE(particles->isPlaying());
  // 99.9 plus 0.29 passes the capacity, so the step is clamped to 100, completes the charge and
  // stops the sparks.
  data->SetMachineEnergy(99.9f);
  arena->OnStayChargingStation();
  EXPECT_EQ(data->MachineEnergy, 100);
  EXPECT_FALSE(particles->isPlaying());
  EXPECT_FALSE(data->_isCharging);  // the charge completed
  EXPECT_EQ(prefs->Get(Keys::MachineFuelBar), 100);
  // The completed charge has already stopped the sparks. They are started again by hand to show
  // that leaving the pad stops them too.
  particles->Play();
  arena->OnExitChargingStation();
  EXPECT_FALSE(particles->isPlaying());
}

TEST_F(ArenaTest, TheBackButtonGlidesTheMachineOutToTheExitSpot) {
  SceneObject* exit = world.CreateObject("Exit");
  exit->SetPosition({6, 0, -8});
  // Half a turn makes the machine face -z, the opposite of its heading on the upgrade spot, so the
  // final turn is visible in forward().
  exit->SetEulerAngles({0, 180, 0});
  ZoneExit* back = world.CreateObject("Back")->AddComponent<ZoneExit>();
  back->playerTransform = machine;
  back->exitTransform = exit;
  arena->OnEnterUpgradeMode();
  // Lets the glide onto the upgrade spot finish, so the way out starts from z -12 and the two
  // movements do not overlap.
  Seconds(0.6f);
  back->LeaveZone();
  Seconds(0.6f);
  EXPECT_NEAR(machine->position().x, 6, 1e-4f);
  EXPECT_NEAR(machine->position().z, -8, 1e-4f);
  EXPECT_NEAR(machine->forward().z, -1, 1e-4f);
}

}  // namespace
}  // namespace hd::test
