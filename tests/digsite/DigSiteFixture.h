// A level's dig site as the tiles and gates meet it: the save manager (made
// first, as a level scene has it), the sound effects, a ledger with "Cash"
// and "Gem", a collectables manager with its pool, and a tiles manager whose
// templates hide a test pick-up. Tiles and gates are added, then Start()
// runs the scene's start (the save manager's restore among it).
#pragma once
#include <string>
#include <string_view>

#include "core/Log.h"
#include "core/MeshRenderer.h"
#include "core/Physics.h"
#include "core/UiImage.h"
#include "core/World.h"
#include "digsite/Gate.h"
#include "digsite/Tile.h"
#include "digsite/TileEase.h"
#include "digsite/TilesManager.h"
#include "rewards/CollectableAnimator.h"
#include "rewards/CollectablesManager.h"
#include "rewards/Currency.h"
#include "rewards/CurrencyManager.h"
#include "rewards/Pickable.h"
#include "rewards/SoundCounter.h"
#include "shell/SaveManager.h"

namespace hd::test {

// The simplest pick-up: picking raises the event and switches it off.
struct TestPickable : Pickable {
  void Pick() override {
    Pickable::Pick();
    object()->SetActive(false);
  }
};

struct DigSiteWorld {
  World world;
  SaveManager* saves = nullptr;
  SoundCounter sounds{world};
  CurrencyManager* ledger = nullptr;
  CollectablesManager* collectables = nullptr;
  TilesManager* manager = nullptr;
  SceneObject* templates = nullptr;  // switched off: copies are made from what it holds
  SceneObject* effect = nullptr;     // the explosion effect template
  SceneObject* pickup = nullptr;     // the template of every hidden pick-up

  DigSiteWorld() {
    Log::SetEcho(false);
    Log::Clear();
    saves = world.CreateObject("Save")->AddComponent<SaveManager>();
    templates = world.CreateObject("Templates");
    templates->SetActive(false);
    effect = world.CreateObject("Explosion", templates);
    pickup = world.CreateObject("Pickup", templates);
    pickup->AddComponent<SphereCollider>()->isTrigger = true;
    pickup->AddComponent<TestPickable>();
    SceneObject* coin = world.CreateObject("Coin", templates);
    coin->tag = "Coin";
    coin->AddComponent<CollectableAnimator>();
    SceneObject* gem = world.CreateObject("GemPiece", templates);
    gem->tag = "GemPiece";
    gem->AddComponent<CollectableAnimator>();

    SceneObject* hud = world.CreateObject("Ledger");
    ledger = hud->AddComponent<CurrencyManager>();
    for (const char* id : {"Cash", "Gem"}) {
      Currency* currency = world.CreateObject(id, hud)->AddComponent<Currency>();
      currency->id = id;
      ledger->currencies.push_back({currency, nullptr, nullptr, nullptr, {}, {}, {}});
    }

    SceneObject* machine = world.CreateObject("Machine");
    SceneObject* burstRoot = world.CreateObject("Collectables");
    PoolManager* pool = burstRoot->AddComponent<PoolManager>();
    pool->itemsToPool.push_back({coin, 5, true});
    pool->itemsToPool.push_back({gem, 5, true});
    collectables = burstRoot->AddComponent<CollectablesManager>();
    collectables->GoldPrefab = coin;
    collectables->GemPrefab = gem;
    collectables->playerTransform = machine;
    collectables->duration = {0.5f, 0.5f};

    manager = world.CreateObject("TilesManager")->AddComponent<TilesManager>();
    manager->bonePrefab = manager->radarPrefab = manager->bombPrefab = manager->digSpeedPrefab = pickup;
  }

  // A tile at `position` with `layers` layers of two kinematic parts each,
  // listed in the save manager's registry. Its block, broken version and
  // gems hang below a visual object that its TileEase moves.
  Tile* MakeTile(float health, int layers, CollectableType pays = CollectableType::Gold,
                 PickableType hides = PickableType::None, Vec3 position = {}) {
    SceneObject* root = world.CreateObject("Tile" + std::to_string(saves->tiles.size()));
    root->SetPosition(position);
    root->AddComponent<BoxCollider>();
    SceneObject* visual = world.CreateObject("Visual", root);
    SceneObject* block = world.CreateObject("Block", visual);
    SceneObject* broken = world.CreateObject("Broken", visual);
    broken->SetActive(false);
    Tile* tile = root->AddComponent<Tile>();
    tile->health = health;
    tile->duration = 0.5f;
    tile->tileEase = visual->AddComponent<TileEase>();
    tile->tileEase->duration = 0.25f;
    tile->tileMeshRender = block->AddComponent<MeshRenderer>();
    tile->brokenTile = broken;
    tile->explosionEffect = effect;
    for (int l = 0; l < layers; ++l) {
      TileLayer layer;
      for (int p = 0; p < 2; ++p) {
        SceneObject* part = world.CreateObject("Part", broken);
        PhysicsBody* body = part->AddComponent<PhysicsBody>();
        body->isKinematic = true;
        body->useGravity = false;
        layer.parts.emplace_back(part);
      }
      tile->tileLayers.push_back(std::move(layer));
    }
    for (int g = 0; g < 2; ++g) tile->gems.emplace_back(world.CreateObject("Gem", visual));
    tile->collectableType = pays;
    tile->pickableType = hides;
    tile->hitSFX = OneClip("tile_hit");
    tile->layerDestructionSFX = OneClip("tile_break");
    saves->tiles.emplace_back(tile);
    return tile;
  }

  // A gate of `health` strikes with a whole version, a broken version of
  // three pieces (both direct children) and a health bar beside it.
  Gate* MakeGate(int health, Vec3 position = {}, Vec3 euler = {}) {
    SceneObject* root = world.CreateObject("Gate" + std::to_string(saves->gates.size()));
    root->SetPosition(position);
    root->SetEulerAngles(euler);
    root->AddComponent<BoxCollider>();
    world.CreateObject("Whole", root)->AddComponent<MeshRenderer>();
    SceneObject* broken = world.CreateObject("Broken", root);
    broken->SetActive(false);
    for (int i = 0; i < 3; ++i) {
      SceneObject* piece = world.CreateObject("Piece", broken);
      piece->SetLocalPosition({static_cast<float>(i) - 1, 1, 0});
      piece->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
      piece->AddComponent<PhysicsBody>();
    }
    SceneObject* bar = world.CreateObject("HealthBar");
    Gate* gate = root->AddComponent<Gate>();
    gate->health = health;
    gate->duration = 0.5f;
    gate->destructableGate = broken;
    gate->healthHandler = bar;
    gate->healthFill = world.CreateObject("Fill", bar)->AddComponent<UiImage>();
    gate->hitSFX = OneClip("gate_hit");
    gate->destructionSFX = OneClip("gate_break");
    saves->gates.emplace_back(gate);
    return gate;
  }

  // How many times a clip has been played so far.
  int Plays(std::string_view clip) const {
    int n = 0;
    for (int i = 0; i < sounds.Played(); ++i)
      if (sounds.sfx->Sources[static_cast<size_t>(i)]->clip == clip) ++n;
    return n;
  }
  // Copies of the explosion effect in the scene.
  int Effects() {
    int n = 0;
    for (const auto& root : world.activeScene().roots())
      if (root->name == "Explosion") ++n;
    return n;
  }
  int Stored(const std::string& key, int def = -1) { return world.prefs().Get(key, def); }

  void Start() { Tick(); }
  void Tick() { world.Tick(1 / 60.f); }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Tick();
  }
};

}  // namespace hd::test
