// A level's hub as the scenes lay it out, built in code: the level cycle
// with its next-level button, the save store, the ledger ("Cash", "Gem",
// "Bone"), the collectables with a pool of gold and bone pieces, the
// tweening service, and the machine: its data, a ground probe, and the
// holder of its model, whose first child is the model with its batteries.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/TextLabel.h"
#include "core/UiPanel.h"
#include "core/World.h"
#include "energy/PlayerData.h"
#include "machine/TractorBattery.h"
#include "platform/store/PrefsStores.h"
#include "platform/tween/TweenSystem.h"
#include "rewards/CollectableAnimator.h"
#include "rewards/CollectablesManager.h"
#include "rewards/Currency.h"
#include "rewards/CurrencyBar.h"
#include "rewards/CurrencyManager.h"
#include "rewards/PoolManager.h"
#include "shell/LevelManager.h"
#include "shell/PlayerPrefKeys.h"
#include "shell/SaveManager.h"

namespace hd::test {

using Keys = PlayerPrefKeys;

class HubWorld {
 public:
  static constexpr float kFrame = 1.0f / 50;  // one physics step per frame

  explicit HubWorld(std::shared_ptr<PrefsStore> store = std::make_shared<MemoryPrefsStore>()) {
    Log::SetEcho(false);
    Log::Clear();
    prefs = std::move(store);
    world.SetPrefs(prefs);
    world.SetFixedDeltaTime(kFrame);
    InstallTweens(world);
  }

  // The level's pieces below the hub, made inactive and switched on
  // together as a scene load does; the machine comes after the save store.
  void MakeLevel() {
    SceneObject* shell = Inactive("Shell");
    nextButton = world.CreateObject("NextButton", shell)->AddComponent<UiPanel>();
    nextButton->HideImmediate();
    levels = shell->AddComponent<LevelManager>();
    levels->nextLevelUIE = nextButton;
    shell->SetActive(true);

    saves = Inactive("SaveManager")->AddComponent<SaveManager>();
    saves->object()->SetActive(true);

    SceneObject* hud = Inactive("HUD");
    ledger = hud->AddComponent<CurrencyManager>();
    for (const char* id : {"Cash", "Gem", "Bone"}) ledger->currencies.push_back(Item(id, hud));
    hud->SetActive(true);

    SceneObject* pieces = Inactive("Pieces");
    SceneObject* gold = world.CreateObject("GoldPiece", pieces);
    gold->tag = "GoldPiece";
    gold->AddComponent<CollectableAnimator>();
    SceneObject* bone = world.CreateObject("BonePiece", pieces);
    bone->tag = "BonePiece";
    bone->AddComponent<CollectableAnimator>();

    machine = Inactive("Machine");
    holder = world.CreateObject("ModelHolder", machine);
    model = MakeModel("Model0", holder);
    probe = world.CreateObject("GroundProbe", machine);
    data = machine->AddComponent<PlayerData>();

    SceneObject* manager = Inactive("Collectables");
    auto* pool = manager->AddComponent<PoolManager>();
    pool->itemsToPool = {ObjectPoolItem{gold, 2, true}, ObjectPoolItem{bone, 10, true}};
    collectables = manager->AddComponent<CollectablesManager>();
    collectables->GoldPrefab = gold;
    collectables->BonePrefab = bone;
    collectables->playerTransform = machine;
    collectables->spawnDelay = 0.05f;
    collectables->duration = {0.4f, 0.4f};

    machine->SetActive(true);
    manager->SetActive(true);
    Frame();
  }

  // A model with three battery models, as every tier's model has.
  SceneObject* MakeModel(const std::string& name, SceneObject* parent) {
    SceneObject* m = world.CreateObject(name, parent);
    auto* battery = m->AddComponent<TractorBattery>();
    for (int i = 0; i < 3; ++i) battery->battries.push_back(world.CreateObject("Battery" + std::to_string(i), m));
    return m;
  }

  SceneObject* Inactive(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    o->SetActive(false);
    return o;
  }

  CurrencyItem Item(const std::string& id, SceneObject* hud) {
    auto* currency = world.CreateObject(id + "Currency", hud)->AddComponent<Currency>();
    currency->id = id;
    SceneObject* barObject = world.CreateObject(id + "Bar", hud);
    auto* bar = barObject->AddComponent<CurrencyBar>();
    bar->currencyText = world.CreateObject("Text", barObject)->AddComponent<TextLabel>();
    bar->currencyIcon = world.CreateObject("Icon", barObject);
    CurrencyItem item;
    item.currency = currency;
    item.currencyBar = bar;
    return item;
  }

  void Frame() { world.Tick(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  World world;
  std::shared_ptr<PrefsStore> prefs;
  LevelManager* levels = nullptr;
  UiPanel* nextButton = nullptr;
  SaveManager* saves = nullptr;
  CurrencyManager* ledger = nullptr;
  CollectablesManager* collectables = nullptr;
  SceneObject* machine = nullptr;
  SceneObject* holder = nullptr;  // the model's holder: its first child is the model
  SceneObject* model = nullptr;
  SceneObject* probe = nullptr;
  PlayerData* data = nullptr;
};

}  // namespace hd::test
