// Tiles: layers breaking at their thresholds with one effect per hit, the
// crumble and the sink, a death that happens once and pays by kind, and the
// hidden pick-up.
#include <gtest/gtest.h>

#include <vector>

#include "core/TypeRegistry.h"
#include "digsite/DigSiteFixture.h"
#include "shell/PlayerPrefKeys.h"
#include "util/FloatingAnimation.h"
#include "util/Rotator.h"

namespace hd::test {

HD_COMPONENT(TestPickable, Pickable) {}

namespace {

std::vector<bool> Destroyed(const Tile& tile) {
  std::vector<bool> out;
  for (const TileLayer& layer : tile.tileLayers) out.push_back(layer.destroyed);
  return out;
}

bool Thrown(const Ref<SceneObject>& part) {
  const PhysicsBody* body = part->GetComponent<PhysicsBody>();
  return !body->isKinematic && body->useGravity;
}

TEST(Tile, LayersBreakInOrderAsHealthPassesTheirThresholdsWithOneEffectPerHit) {
  struct Step {
    float hit;
    float health;                // left after the hit
    std::vector<bool> destroyed;  // every layer after the hit
    int effects;                  // effect copies and layer sounds so far
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"four hits of 30",
       {{30, 70, {true, false, false, false}, 1},
        {30, 40, {true, true, false, false}, 2},
        {30, 10, {true, true, true, false}, 3},
        {30, 0, {true, true, true, true}, 4}}},
      {"one hit past two thresholds", {{60, 40, {true, true, false, false}, 1}}},
      {"a bomb's hit", {{10000, 0, {true, true, true, true}, 1}}},
      {"exactly one layer's share", {{25, 75, {true, false, false, false}, 1}}},
      {"nothing", {{0, 100, {false, false, false, false}, 0}}},
      {"a negative strength is nothing", {{-5, 100, {false, false, false, false}, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DigSiteWorld w;
    Tile* tile = w.MakeTile(100, 4);
    w.Start();
    EXPECT_EQ(tile->perLayerHP, 25);
    for (const Step& s : c.steps) {
      tile->HitTile(s.hit);
      EXPECT_EQ(tile->curHealth, s.health);
      EXPECT_EQ(Destroyed(*tile), s.destroyed);
      EXPECT_EQ(w.Effects(), s.effects);
      EXPECT_EQ(w.Plays("tile_break"), s.effects);
      for (size_t l = 0; l < tile->tileLayers.size(); ++l)
        for (const Ref<SceneObject>& part : tile->tileLayers[l].parts) EXPECT_EQ(Thrown(part), s.destroyed[l]);
    }
    // Every hit, breaking or not, swaps the block, sinks and sounds.
    EXPECT_FALSE(tile->tileMeshRender->enabled());
    EXPECT_TRUE(tile->brokenTile->activeInHierarchy());
    EXPECT_LT(tile->tileEase->object()->localPosition().y, 0);
    EXPECT_EQ(w.Plays("tile_hit"), static_cast<int>(c.steps.size()));
    EXPECT_EQ(tile->IsDead(), c.steps.back().health == 0);
  }
}

TEST(Tile, TheEffectAppearsHalfAUnitAboveTheTile) {
  DigSiteWorld w;
  Tile* tile = w.MakeTile(100, 4, CollectableType::Gold, PickableType::None, {3, 1, 2});
  w.Start();
  tile->HitTile(30);
  ASSERT_EQ(w.Effects(), 1);
  for (const auto& root : w.world.activeScene().roots()) {
    if (root->name != "Explosion") continue;
    EXPECT_EQ(root->position(), Vec3(3, 1.5f, 2));
    EXPECT_EQ(root->rotation(), Quat::Identity());
  }
}

TEST(Tile, BrokenPartsShrinkAlongTheEaseAndAreSwitchedOffAfterTheDuration) {
  DigSiteWorld w;
  Tile* tile = w.MakeTile(100, 2);
  w.Start();
  tile->HitTile(50);
  SceneObject* part = tile->tileLayers[0].parts[0].Get();
  EXPECT_EQ(part->localScale(), Vec3::One());  // the frame it starts: t = 0
  w.Run(0.25f);
  EXPECT_NEAR(part->localScale().x, 0.5f, 0.02f);  // the default ease is linear
  EXPECT_TRUE(part->activeSelf());
  w.Run(0.3f);
  EXPECT_FALSE(part->activeSelf());
  EXPECT_TRUE(tile->tileLayers[1].parts[0]->activeSelf());  // not broken: untouched
  EXPECT_EQ(tile->tileLayers[1].parts[0]->localScale(), Vec3::One());
}

TEST(Tile, AHitSinksTheTileAtOnceAndQuickHitsOverlapUntilItIsBackAtRest) {
  DigSiteWorld w;
  Tile* tile = w.MakeTile(1000, 1);
  SceneObject* visual = tile->tileEase->object();
  visual->SetLocalPosition({0, 0.2f, 0});
  w.Start();
  tile->HitTile(1);
  EXPECT_NEAR(visual->localPosition().y, 0.2f - 0.4f, 1e-5f);
  w.Run(0.1f);
  const float rising = visual->localPosition().y;
  EXPECT_GT(rising, -0.2f);
  EXPECT_LT(rising, 0.2f);
  tile->HitTile(1);  // a second sink on top of the first
  EXPECT_NEAR(visual->localPosition().y, -0.2f, 1e-5f);
  w.Run(0.3f);
  EXPECT_EQ(visual->localPosition(), Vec3(0, 0.2f, 0));
}

TEST(Tile, ADeathPaysByKindOnceAndSavesOnce) {
  struct Case {
    CollectableType pays;
    int cash, gems, flying;
  } cases[] = {
      {CollectableType::Gold, 5, 0, 5},
      {CollectableType::Gem, 0, 5, 5},
      {CollectableType::Bone, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pays));
    DigSiteWorld w;
    w.MakeTile(100, 4);  // position 0: the one struck is number 1
    Tile* tile = w.MakeTile(100, 4, c.pays);
    w.Start();
    tile->HitTile(100);
    EXPECT_TRUE(tile->IsDead());
    EXPECT_FALSE(tile->GetComponent<Collider>()->enabled());
    EXPECT_EQ(w.Stored("TILE_1"), 1);
    EXPECT_EQ(w.Stored("TILE_0"), -1);
    EXPECT_EQ(w.Stored("Cash", 0), c.cash);
    EXPECT_EQ(w.Stored("Gem", 0), c.gems);
    EXPECT_EQ(w.collectables->collectableAnimators.size(), static_cast<size_t>(c.flying));
    if (c.flying) {
      const char* piece = c.pays == CollectableType::Gold ? "Coin" : "GemPiece";
      EXPECT_EQ(w.collectables->collectableAnimators[0]->object()->tag, piece);
    }

    // Late strikes on the dead tile: no second save, credit or burst.
    w.world.prefs().Set("TILE_1", 2);
    w.collectables->collectableAnimators.clear();
    tile->HitTile(100);
    tile->HitTile(10000);
    EXPECT_EQ(w.Stored("TILE_1"), 2);
    EXPECT_EQ(w.Stored("Cash", 0), c.cash);
    EXPECT_EQ(w.Stored("Gem", 0), c.gems);
    EXPECT_TRUE(w.collectables->collectableAnimators.empty());
    EXPECT_EQ(w.Effects(), 1);
  }
}

TEST(Tile, ATileWithoutLayersBreaksNothingAliveAndStillDiesAndPays) {
  DigSiteWorld w;
  Tile* tile = w.MakeTile(50, 0);
  w.Start();
  tile->HitTile(30);
  EXPECT_EQ(tile->curHealth, 20);
  EXPECT_EQ(w.Effects(), 0);
  tile->HitTile(30);
  EXPECT_TRUE(tile->IsDead());
  EXPECT_EQ(w.Stored("TILE_0"), 1);
  EXPECT_EQ(w.Stored("Cash", 0), 5);
  EXPECT_EQ(w.Effects(), 0);
}

TEST(Tile, TheHiddenPickupStandsSwitchedOnInsideTheTileAndPickingItSavesTwo) {
  DigSiteWorld w;
  Tile* tile = w.MakeTile(100, 2, CollectableType::Bone, PickableType::Bone, {4, 0, -2});
  tile->object()->SetEulerAngles({0, 90, 0});
  w.Start();  // the restore makes it
  Pickable* hidden = tile->hiddenObject.Get();
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->object()->parent(), nullptr);  // its own root: it outlives a switched-off tile
  EXPECT_TRUE(hidden->object()->activeInHierarchy());
  EXPECT_EQ(hidden->object()->position(), Vec3(4, 0, -2));
  EXPECT_TRUE(Quat::Dot(hidden->object()->rotation(), tile->object()->rotation()) > 0.9999f);
  // Out of the machine's reach while the tile stands around it.
  EXPECT_FALSE(hidden->GetComponent<Collider>()->enabled());
  tile->HitTile(50);
  EXPECT_FALSE(hidden->GetComponent<Collider>()->enabled());

  tile->HitTile(100);
  EXPECT_EQ(w.Stored("TILE_0"), 1);
  EXPECT_TRUE(hidden->GetComponent<Collider>()->enabled());
  hidden->Pick();
  EXPECT_EQ(w.Stored("TILE_0"), 2);
  EXPECT_EQ(hidden->OnPickEvent.ListenerCount(), 0u);
  tile->HitTile(5);  // a late strike
  EXPECT_EQ(w.Stored("TILE_0"), 2);
  EXPECT_FALSE(hidden->object()->activeSelf());
}

// Inside the whole block the pick-up's motion sleeps; woken (the block
// breaks, or the radar shows it), it moves as a pick-up made that moment.
TEST(Tile, AHiddenPickupSleepsInsideTheBlockAndWokenMovesAsAFreshOne) {
  for (const bool byRadar : {false, true}) {
    SCOPED_TRACE(byRadar ? "woken by the radar" : "woken by the first strike");
    DigSiteWorld w;
    SceneObject* icon = w.world.CreateObject("Icon", w.pickup);
    icon->SetLocalPosition({0, 0.6f, 0});
    FloatingAnimation* bob = icon->AddComponent<FloatingAnimation>();
    bob->targetPos = {0, 0.85f, 0};
    bob->durationToTargetPos = 0.8f;
    icon->AddComponent<Rotator>()->EulerAngles = {0, 90, 0};
    Rotator* off = icon->AddComponent<Rotator>();  // switched off in the scene data
    off->EulerAngles = {90, 0, 0};
    off->SetEnabled(false);
    Tile* tile = w.MakeTile(100, 2, CollectableType::Gold, PickableType::RadarSkill);
    w.Start();
    SceneObject* hidden = tile->hiddenObject->object()->children()[0];
    for (int i = 0; i < 30; ++i) w.Tick();
    EXPECT_EQ(hidden->localPosition(), Vec3(0, 0.6f, 0));  // asleep
    EXPECT_EQ(hidden->localRotation(), Quat::Identity());
    EXPECT_TRUE(tile->hiddenObject->isActiveAndEnabled());  // still the pick-up it was

    if (byRadar)
      tile->WakeHiddenObject();
    else
      tile->HitTile(10);
    SceneObject* fresh = w.world.Instantiate(*w.pickup)->children()[0];  // made in the open, now
    for (int i = 0; i < 40; ++i) {
      w.Tick();
      ASSERT_EQ(hidden->localPosition(), fresh->localPosition()) << i;
      ASSERT_TRUE(Quat::Dot(hidden->localRotation(), fresh->localRotation()) > 0.99999f) << i;
    }
    EXPECT_NE(hidden->localPosition(), Vec3(0, 0.6f, 0));
    EXPECT_FALSE(hidden->GetComponents<Rotator>()[1]->enabled());
  }
}

TEST(Tile, APickupTakenBeforeTheTileDiedIsNotHandedOutAgain) {
  DigSiteWorld w;
  Tile* tile = w.MakeTile(100, 2, CollectableType::Gold, PickableType::BombSkill);
  w.Start();
  Pickable* hidden = tile->hiddenObject.Get();
  hidden->Pick();  // reached through the block
  EXPECT_EQ(w.Stored("TILE_0"), 2);
  tile->HitTile(10);  // the block goes; the pick-up stays taken
  EXPECT_FALSE(hidden->object()->activeSelf());
  tile->HitTile(100);
  EXPECT_EQ(w.Stored("TILE_0"), 2);  // not 1, which would make it again on restore
}

TEST(Tile, AStrikeBeforeItsSceneStartsCountsFromFullHealth) {
  DigSiteWorld w;
  Tile* tile = w.MakeTile(100, 4);
  Gate* gate = w.MakeGate(3);
  tile->HitTile(30);  // made and struck in one frame
  gate->Hit();
  EXPECT_EQ(tile->curHealth, 70);
  EXPECT_FALSE(tile->IsDead());
  EXPECT_EQ(gate->currentHealth, 2);
  w.Start();
  EXPECT_EQ(tile->curHealth, 70);
  EXPECT_EQ(gate->currentHealth, 2);
}

TEST(Tile, GemObjectsFollowWhatTheTilePays) {
  struct Case {
    CollectableType pays;
    bool before, after;
  } cases[] = {
      {CollectableType::Gold, true, false},
      {CollectableType::Gem, false, true},
      {CollectableType::Bone, false, false},  // left as scene data has them
      {CollectableType::Bone, true, true},
  };
  for (const Case& c : cases) {
    DigSiteWorld w;
    Tile* tile = w.MakeTile(100, 1, c.pays);
    for (const Ref<SceneObject>& gem : tile->gems) gem->SetActive(c.before);
    w.Start();
    for (const Ref<SceneObject>& gem : tile->gems) EXPECT_EQ(gem->activeSelf(), c.after);
    EXPECT_FALSE(tile->hiddenObject);  // hides nothing
  }
}

}  // namespace
}  // namespace hd::test
