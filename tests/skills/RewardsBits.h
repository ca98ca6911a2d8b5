// The reward pieces the skill shop and the pick-ups reach: a ledger with
// "Gem" and "Bone" counters, a sound-effect player and a collectables
// manager with a pool of bone pieces.
#pragma once
#include <vector>

#include "core/SoundPlayer.h"
#include "core/TextLabel.h"
#include "core/World.h"
#include "rewards/CollectableAnimator.h"
#include "rewards/CollectablesManager.h"
#include "rewards/Currency.h"
#include "rewards/CurrencyBar.h"
#include "rewards/CurrencyManager.h"
#include "rewards/PoolManager.h"
#include "shell/SFXManager.h"

namespace hd::test {

// Builds the currency ledger, a one-player sound pool and the bone collectables in a given World.
// Managers are added to inactive objects, get their fields, and are then activated, so that they
// wake with complete data. The members are plain pointers into that world, which must outlive this
// struct's use.
struct RewardsBits {
  CurrencyManager* ledger = nullptr;
  TextLabel* gemText = nullptr;
  TextLabel* boneText = nullptr;
  SFXManager* sfx = nullptr;
  SoundPlayer* player = nullptr;  // the one player of the sound-effect pool
  CollectablesManager* collectables = nullptr;

  explicit RewardsBits(World& world) {
    player = world.CreateObject("SFXSource")->AddComponent<SoundPlayer>();
    SceneObject* sfxObject = Inactive(world, "SFX");
    sfx = sfxObject->AddComponent<SFXManager>();
    sfx->Sources = {player};
    sfxObject->SetActive(true);

    SceneObject* ledgerObject = Inactive(world, "Ledger");
    ledger = ledgerObject->AddComponent<CurrencyManager>();
    // Item also sets gemText and boneText through its reference parameter, so both labels are
    // valid once this list is built.
    ledger->currencies = {Item(world, "Gem", gemText), Item(world, "Bone", boneText)};
    ledgerObject->SetActive(true);

    // The template stays inactive, unlike the managers' objects: the pool takes it as its source
    // piece.
    SceneObject* piece = Inactive(world, "BonePiece");
    piece->tag = "BonePiece";
    piece->AddComponent<CollectableAnimator>();
    SceneObject* machine = world.CreateObject("Machine");
    SceneObject* manager = Inactive(world, "Collectables");
    // Shares the inactive object with CollectablesManager, so neither wakes before both are
    // filled.
    auto* pool = manager->AddComponent<PoolManager>();
    pool->itemsToPool = {ObjectPoolItem{piece, 5, true}};
    collectables = manager->AddComponent<CollectablesManager>();
    collectables->BonePrefab = piece;
    collectables->playerTransform = machine;
    collectables->spawnDelay = 0.1f;
    // Equal ends leave no spread, which keeps timings predictable in tests.
    collectables->duration = {0.5f, 0.5f};
    manager->SetActive(true);
  }

  static SceneObject* Inactive(World& world, std::string name) {
    SceneObject* o = world.CreateObject(std::move(name));
    o->SetActive(false);
    return o;
  }
  // Makes one currency with its bar, label and icon, and hands the label back through text.
  static CurrencyItem Item(World& world, std::string id, TextLabel*& text) {
    auto* currency = world.CreateObject(id + "Currency")->AddComponent<Currency>();
    currency->id = id;
    SceneObject* barObject = world.CreateObject(id + "Bar");
    auto* bar = barObject->AddComponent<CurrencyBar>();
    text = world.CreateObject("Text", barObject)->AddComponent<TextLabel>();
    bar->currencyText = text;
    bar->currencyIcon = world.CreateObject("Icon", barObject);
    CurrencyItem item;
    item.currency = currency;
    item.currencyBar = bar;
    return item;
  }
};

}  // namespace hd::test
