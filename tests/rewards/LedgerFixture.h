// A ledger with three counters, as a level's HUD has them: "Cash" from 0,
// "Gem" from a start amount of 100, and "Bone" capped at 50. Each counter
// has an icon, a label and a holder for its flying units.
#pragma once
#include <string>

#include "core/Log.h"
#include "core/TextLabel.h"
#include "core/World.h"
#include "rewards/CurrencyManager.h"

namespace hd::test {

struct Counter {
  CurrencyBar* bar = nullptr;
  TextLabel* text = nullptr;
  SceneObject* icon = nullptr;
  SceneObject* holder = nullptr;
};

inline constexpr ColorRGBA kAddition{0, 1, 0, 1};
inline constexpr ColorRGBA kRest{1, 1, 1, 1};

struct LedgerWorld {
  World world;
  CurrencyManager* ledger = nullptr;
  SceneObject* unitTemplate = nullptr;
  Counter cash, gem, bone;

  // `start`: run the first frame, in which the ledger's scene starts.
  explicit LedgerWorld(bool start = true) {
    Log::SetEcho(false);
    Log::Clear();
    SceneObject* templates = world.CreateObject("Templates");
    templates->SetActive(false);
    unitTemplate = world.CreateObject("Unit", templates);

    SceneObject* hud = world.CreateObject("HUD");
    ledger = hud->AddComponent<CurrencyManager>();
    cash = AddCounter(hud, "Cash", 0, false, 0);
    gem = AddCounter(hud, "Gem", 100, false, 0);
    bone = AddCounter(hud, "Bone", 0, true, 50);
    if (start) world.Tick(1 / 60.f);  // the ledger's scene starts
  }

  Counter AddCounter(SceneObject* hud, const std::string& id, int start, bool capped, int cap) {
    SceneObject* definition = world.CreateObject(id + "Definition", hud);
    Currency* currency = definition->AddComponent<Currency>();
    currency->id = id;
    currency->startAmount = start;
    currency->isCapped = capped;
    currency->maxCap = cap;

    Counter c;
    SceneObject* barObject = world.CreateObject(id + "Bar", hud);
    barObject->SetPosition({100, 500, 0});
    c.bar = barObject->AddComponent<CurrencyBar>();
    c.icon = world.CreateObject("Icon", barObject);
    c.text = world.CreateObject("Text", barObject)->AddComponent<TextLabel>();
    c.text->SetText("0");
    c.text->SetColor(kRest);
    c.holder = world.CreateObject("Pool", barObject);
    c.holder->SetPosition({600, 300, 0});
    c.bar->currencyIcon = c.icon;
    c.bar->currencyText = c.text;

    CurrencyItem item;
    item.currency = currency;
    item.currencyBar = c.bar;
    item.currencyPrefab = unitTemplate;
    item.poolHolder = c.holder;
    item.additionColor = kAddition;
    item.defaultColor = kRest;
    ledger->currencies.push_back(item);
    return c;
  }

  PrefsStore& prefs() { return world.prefs(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(1 / 60.f);
  }
  void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 60) + 1); }

  static int ActiveUnits(const CurrencyItem& item) {
    int n = 0;
    for (const Ref<SceneObject>& u : item.currencyPool)
      if (u && u->activeSelf()) ++n;
    return n;
  }
};

}  // namespace hd::test
