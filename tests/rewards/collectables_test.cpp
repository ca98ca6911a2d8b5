// Collectable bursts: placement, launch pace (also for bursts started close
// together), flights, landings and the pool the pieces return to.
#include <gtest/gtest.h>

#include <map>

#include "core/Log.h"
#include "core/World.h"
#include "rewards/CollectablesManager.h"
#include "rewards/SoundCounter.h"

namespace hd {
namespace {

// Runs bursts of coins through a CollectablesManager in a headless world and checks launch times,
// start points, flights and the return to the pool. BurstWorld wires an inactive coin template, a
// pool and a manager, then runs one frame so that they have started before a test asks for
// anything. Spawn places a burst, Tick moves time on by one kFrame, and Note records when a piece
// is first seen flying.
constexpr float kFrame = 1 / 60.f;

struct BurstWorld {
  World world;
  test::SoundCounter sounds{world};
  SceneObject* player = nullptr;
  SceneObject* coin = nullptr;
  PoolManager* pool = nullptr;
  CollectablesManager* manager = nullptr;
  // Only the first flight is kept, so a piece reused by a later burst still shows its old time.
  std::map<const CollectableAnimator*, double> launched;  // when each piece began to fly

  explicit BurstWorld(int prefilled = 3, bool expand = true) {
    Log::SetEcho(false);
    SceneObject* templates = world.CreateObject("Templates");
    templates->SetActive(false);
    coin = world.CreateObject("Coin", templates);
    coin->tag = "GoldCollectable";
    coin->SetLocalScale({2, 2, 2});
    coin->AddComponent<CollectableAnimator>()->collectSFX = test::OneClip();

    player = world.CreateObject("Machine");
    player->SetPosition({10, 0, 0});
    SceneObject* root = world.CreateObject("Collectables");
    pool = root->AddComponent<PoolManager>();
    pool->itemsToPool.push_back({coin, prefilled, expand});
    manager = root->AddComponent<CollectablesManager>();
    manager->GoldPrefab = coin;
    manager->spawnDelay = 0.1f;
    manager->defaultSpawnRadius = 1;
    manager->playerTransform = player;
    // Linear x and easing with a flat y make a flight a straight line at constant speed, and the
    // equal ends of duration fix it at 0.5 s or 30 frames. A test can therefore work out a
    // position with a plain lerp.
    manager->xCurve = Curve::Linear(0, 0, 1, 1);
    manager->yCurve = Curve::Constant(0);
    manager->sizeCurve = Curve::Constant(1);
    manager->rotationCurve = Curve::Constant(0);
    manager->easing = Curve::Linear(0, 0, 1, 1);
    manager->duration = {0.5f, 0.5f};
    manager->heightMultiplier = {1, 1};
    Tick();
  }

  // Notes the launches of this frame, as a watcher of the pieces would.
  void Note() {
    // A piece is noted only while its burst is in this list, so the burst must stay listed through
    // the frame of its last launch.
    for (const CollectableBurst& burst : manager->LaunchingBursts())
      for (const Ref<CollectableAnimator>& piece : burst.collectableAnimators)
        if (piece && piece->IsFlying() && !launched.count(piece.Get())) launched[piece.Get()] = world.time();
  }
  void Tick() {
    world.Tick(kFrame);
    Note();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Tick();
  }
  // Notes at once because the first piece flies as soon as the burst is placed, before a frame
  // runs. The list is returned as a copy, since the next burst replaces the manager's own.
  std::vector<Ref<CollectableAnimator>> Spawn(int amount, Vec3 at = {0, 0, 0}) {
    manager->SpawnCollectables(at, amount, CollectableType::Gold);
    Note();
    return manager->collectableAnimators;
  }
  int FreeCopies() const {
    int n = 0;
    for (const Ref<SceneObject>& copy : pool->pooledObjects)
      if (copy && !copy->activeInHierarchy()) ++n;
    return n;
  }
};

// With a delay of 0.1 s and a flight of 0.5 s, the fifth piece leaves at 0.4 s and lands at 0.9 s,
// frame 54, so 60 frames cover the whole burst.
TEST(Bursts, LaunchOnePieceEverySpawnDelayAndLandEveryPieceOnce) {
  BurstWorld w;
  const auto pieces = w.Spawn(5);
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_EQ(w.pool->pooledObjects.size(), 5u);  // three pre-filled, two made on demand
  w.Run(60);
  ASSERT_EQ(w.launched.size(), 5u);
  const double first = w.launched[pieces[0].Get()];
  for (size_t i = 0; i < pieces.size(); ++i)
    EXPECT_NEAR(w.launched[pieces[i].Get()] - first, 0.1 * static_cast<double>(i), 1e-4) << "piece " << i;
  // Each lands once, plays its sound once, credits nothing, and is free again, hidden.
  EXPECT_EQ(w.sounds.Played(), 5);
  EXPECT_EQ(w.FreeCopies(), 5);
  for (const auto& piece : pieces) EXPECT_EQ(piece->object()->localScale(), Vec3::Zero());
  for (const auto& [key, value] : w.world.prefs().All()) EXPECT_EQ(key, "SFX_STATE");
  EXPECT_TRUE(w.manager->LaunchingBursts().empty());
}

// All five of A's copies are still out at 0.15 s, waiting or in flight, so B needs four new ones
// and the pool grows to nine. B's last piece leaves at 0.45 s and lands at 0.95 s, well within the
// 90 frames.
TEST(Bursts, TwoBurstsCloseTogetherEachKeepTheirPaceAndAllPiecesComeBack) {
  BurstWorld w;
  const auto a = w.Spawn(5, {0, 0, 0});
  w.Run(9);  // 0.15 s: burst A has launched two pieces
  SceneObject* museum = w.world.CreateObject("Museum");
  museum->SetPosition({-10, 0, 0});
  w.manager->SpawnCollectables({5, 0, 5}, museum, 0, 4, CollectableType::Gold);
  const auto b = w.manager->collectableAnimators;
  w.Note();
  ASSERT_EQ(b.size(), 4u);
  // The manager keeps just the latest target; A's pieces still reach the player because each piece
  // holds its own.
  EXPECT_EQ(w.manager->targetTransform.Get(), museum);
  EXPECT_EQ(w.manager->LaunchingBursts().size(), 2u);
  w.Run(90);

  ASSERT_EQ(w.launched.size(), 9u);
  const double a0 = w.launched[a[0].Get()];
  const double b0 = w.launched[b[0].Get()];
  EXPECT_NEAR(b0 - a0, 0.15, 1e-4);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(w.launched[a[i].Get()] - a0, 0.1 * static_cast<double>(i), 1e-4);
  for (size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(w.launched[b[i].Get()] - b0, 0.1 * static_cast<double>(i), 1e-4);
  // Each burst flew to its own target from its own spread.
  for (const auto& piece : a) EXPECT_EQ(piece->targetPos.Get(), w.player);
  for (const auto& piece : b) {
    EXPECT_EQ(piece->targetPos.Get(), museum);
    EXPECT_EQ(piece->startPos, Vec3(5, 0, 5));
  }
  EXPECT_EQ(w.sounds.Played(), 9);
  EXPECT_EQ(w.pool->pooledObjects.size(), 9u);
  EXPECT_EQ(w.FreeCopies(), 9);
}

TEST(Bursts, SpreadFillsTheSquareAroundTheStartAtTheStartHeight) {
  BurstWorld w;
  w.manager->defaultSpawnRadius = 2;
  for (const auto& piece : w.Spawn(20, {3, 1, -4})) {
    const Vec3 p = piece->startPos;
    EXPECT_LE(std::abs(p.x - 3), 2 + 1e-4f);
    EXPECT_LE(std::abs(p.z + 4), 2 + 1e-4f);
    EXPECT_EQ(p.y, 1);
  }
  w.manager->defaultSpawnRadius = 0;
  w.Run(120);
  for (const auto& piece : w.Spawn(3, {3, 1, -4})) EXPECT_EQ(piece->startPos, Vec3(3, 1, -4));
}

TEST(Bursts, ABurstOfNothingPlacesLaunchesAndPlaysNothing) {
  BurstWorld w;
  EXPECT_TRUE(w.Spawn(0).empty());
  EXPECT_TRUE(w.Spawn(-3).empty());
  w.Run(60);
  EXPECT_EQ(w.sounds.Played(), 0);
  EXPECT_EQ(w.FreeCopies(), 3);
}

// The piece launches inside Spawn, so the tick after the move is its 15th frame of 30. From a
// start of (0, 0, 0) it must stand at (0, 0, 10); a target read only at launch would leave it at
// (5, 0, 0).
TEST(Bursts, APieceFollowsItsTargetWhileItFlies) {
  BurstWorld w;
  const auto pieces = w.Spawn(1);
  const Vec3 start = pieces[0]->startPos;
  w.Run(14);  // flight half over: 15 of 30 frames since launch
  w.player->SetPosition({0, 0, 20});
  w.Tick();
  const Vec3 p = pieces[0]->object()->position();
  const Vec3 expected = Vec3::LerpUnclamped(start, {0, 0, 20}, 0.5f);
  EXPECT_NEAR(p.x, expected.x, 1e-3f);
  EXPECT_NEAR(p.z, expected.z, 1e-3f);
}

TEST(Bursts, ReusedPiecesWaitInvisibleAndFreshOnesAtTheirTemplateScale) {
  BurstWorld w;
  w.Spawn(3);
  w.Run(60);
  const auto pieces = w.Spawn(5);  // three landed copies, then two new ones
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_TRUE(pieces[0]->IsFlying());
  // Piece 0 has already launched, so the waiting reused copies are 1 and 2; they still have the
  // zero scale their last landing left.
  for (size_t i : {1u, 2u}) {
    EXPECT_TRUE(pieces[i]->object()->activeSelf());
    EXPECT_EQ(pieces[i]->object()->localScale(), Vec3::Zero());
  }
  for (size_t i : {3u, 4u}) EXPECT_EQ(pieces[i]->object()->localScale(), Vec3(2, 2, 2));
}

TEST(Bursts, WithoutAFreeCopyAPieceIsLeftOut) {
  BurstWorld w(2, false);
  EXPECT_EQ(w.Spawn(5).size(), 2u);
  w.Run(60);
  EXPECT_EQ(w.sounds.Played(), 2);
}

TEST(Bursts, AnUnknownTypePlacesNoBurstAndKeepsTheList) {
  BurstWorld w;
  const auto pieces = w.Spawn(2);
  w.manager->SpawnCollectables({0, 0, 0}, 3, static_cast<CollectableType>(7));
  EXPECT_EQ(w.manager->collectableAnimators, pieces);
  EXPECT_EQ(w.manager->LaunchingBursts().size(), 1u);
  w.Run(60);
  EXPECT_EQ(w.sounds.Played(), 2);
}

// Launches fall at frames 0 and 6, and the third would come at 12. The copies sit at the scene
// root, not under the manager's object, so switching that object off does not hide them: the
// manager has to free the waiting ones itself.
TEST(Bursts, SwitchingTheManagerOffSendsWaitingPiecesBackToThePool) {
  BurstWorld w(0, true);  // every piece made on demand, at the scene root
  w.Spawn(5);
  w.Run(7);  // two launched
  w.manager->object()->SetActive(false);
  EXPECT_TRUE(w.manager->LaunchingBursts().empty());
  w.Run(60);
  EXPECT_EQ(w.sounds.Played(), 2);  // the two in flight land; the rest never leave
  EXPECT_EQ(w.FreeCopies(), 5);
}

}  // namespace
}  // namespace hd
