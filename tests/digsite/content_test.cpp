// The dig-site content as a level takes it: the field template with its
// tiles, gates, tiles manager and save store, and the charging station;
// then a second visit of the same level on the same store.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/Log.h"
#include "core/Physics.h"
#include "core/World.h"
#include "digsite/Gate.h"
#include "digsite/Tile.h"
#include "energy/EnergyStation.h"
#include "energy/PlayerData.h"
#include "platform/physics/InstallPhysics.h"
#include "platform/scene/SceneFiles.h"
#include "platform/store/PrefsStores.h"
#include "rewards/Pickable.h"
#include "shell/SaveManager.h"

namespace hd {
namespace {

struct FieldLevel {
  World world;
  SaveManager* saves = nullptr;

  explicit FieldLevel(std::shared_ptr<PrefsStore> store) {
    Log::SetEcho(false);
    world.SetPrefs(std::move(store));
    Physics::gravity = {0, -9.81f, 0};
    InstallPhysics(world);
    SceneLoadResult loaded =
        LoadSceneFile(HD_CONTENT_DIR, std::string(HD_TESTS_DIR) + "/digsite/scenes/field_scene.json");
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    world.ReplaceActiveScene("field", 2, std::move(loaded.roots));
    saves = SaveManager::instance.Get();
    Tick();
  }
  Tile* tile(size_t n) const { return static_cast<Tile*>(saves->tiles[n].Get()); }
  Gate* gate(size_t n) const { return static_cast<Gate*>(saves->gates[n].Get()); }
  void Tick() { world.Tick(1 / 60.f); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Tick();
  }
};

// Tiles 4 (the front centre, gold), 10 (a bone tile) and gate 0, in their places.
constexpr size_t kFront = 4, kBone = 10;

TEST(DigSiteContent, TheFieldIsNumberedAndRestoredAndItsTilesAndGatesWork) {
  auto store = std::make_shared<MemoryPrefsStore>();
  {
    Log::Clear();
    FieldLevel level(store);
    ASSERT_TRUE(level.saves);
    ASSERT_GE(level.saves->tiles.size(), 60u);
    ASSERT_EQ(level.saves->gates.size(), 2u);
    std::set<const Behaviour*> distinct;
    int hiding = 0, gems = 0, bones = 0;
    for (size_t n = 0; n < level.saves->tiles.size(); ++n) {
      Tile* t = level.tile(n);
      ASSERT_TRUE(t) << n;
      distinct.insert(t);
      EXPECT_EQ(t->tileLayers.size(), 3u);
      EXPECT_EQ(static_cast<bool>(t->hiddenObject), t->pickableType != PickableType::None) << n;
      if (t->hiddenObject) {
        ++hiding;
        EXPECT_EQ(t->hiddenObject->object()->position(), t->object()->position());
      }
      if (t->collectableType == CollectableType::Gem) ++gems;
      if (t->collectableType == CollectableType::Bone) ++bones;
      for (const Ref<SceneObject>& gem : t->gems)
        EXPECT_EQ(gem->activeSelf(), t->collectableType == CollectableType::Gem) << n;
    }
    EXPECT_EQ(distinct.size(), level.saves->tiles.size());
    EXPECT_GE(bones, 6);
    EXPECT_GE(gems, 6);
    EXPECT_GE(hiding - bones, 3);  // some hide skills
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << Log::Lines(LogLevel::Error).front();
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);

    // The front tile falls to three strikes of the default power, a layer each.
    Tile* front = level.tile(kFront);
    ASSERT_EQ(front->collectableType, CollectableType::Gold);
    for (int strike = 1; strike <= 3; ++strike) {
      front->HitTile(100);
      EXPECT_EQ(front->tileLayers[static_cast<size_t>(strike - 1)].destroyed, true);
      level.Run(10);
    }
    EXPECT_TRUE(front->IsDead());
    Tile* bone = level.tile(kBone);
    ASSERT_EQ(bone->pickableType, PickableType::Bone);
    bone->HitTile(10000);
    EXPECT_TRUE(level.world.Find("TileExplosion"));

    Gate* gate = level.gate(0);
    for (int strike = 0; strike < gate->health; ++strike) gate->Hit();
    EXPECT_TRUE(gate->IsDestroyed());
    level.Run(90);  // the debris is gone, and the effects once their particles died
    EXPECT_FALSE(level.world.Find("TileExplosion"));
    for (SceneObject* piece : gate->destructableGate->children()) EXPECT_FALSE(piece->activeSelf());
    EXPECT_EQ(store->Get("TILE_4", 0), 1);
    EXPECT_EQ(store->Get("TILE_10", 0), 1);
    EXPECT_EQ(store->Get("DESTRUCTABLE_0", 0), 1);

    // The machine drives onto the station's pad with 20 energy left.
    PlayerData* data = PlayerData::instace.Get();
    ASSERT_TRUE(data);
    data->ReduceMachineEnergy(80);
    EnergyStation* station = level.world.Find("EnergyStation")->GetComponent<EnergyStation>();
    data->object()->SetPosition(station->object()->position() + Vec3(0, 0.6f, 0));
    level.Run(3);
    EXPECT_TRUE(station->charging);
    level.Run(4 * 60 * 80 / 100 + 10);
    EXPECT_FALSE(station->charging);
    EXPECT_EQ(data->GetMachineEnergy(), 100);
    data->ReduceMachineEnergy(30);
  }

  // The same level again, on the same store.
  FieldLevel again(store);
  EXPECT_FALSE(again.tile(kFront)->object()->activeSelf());
  EXPECT_FALSE(again.tile(kFront)->hiddenObject);
  Tile* bone = again.tile(kBone);
  EXPECT_FALSE(bone->object()->activeSelf());
  ASSERT_TRUE(bone->hiddenObject);  // its bone waits where the tile stood
  EXPECT_TRUE(bone->hiddenObject->object()->activeInHierarchy());
  EXPECT_EQ(bone->hiddenObject->object()->position(), bone->object()->position());
  EXPECT_FALSE(again.gate(0)->object()->activeSelf());
  EXPECT_TRUE(again.gate(1)->object()->activeSelf());
  EXPECT_TRUE(again.tile(kFront + 1)->object()->activeSelf());
  EXPECT_EQ(PlayerData::instace->GetMachineEnergy(), 70);
}

}  // namespace
}  // namespace hd
