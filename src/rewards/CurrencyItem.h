#pragma once
#include <vector>

#include "core/ColorRGBA.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "rewards/Currency.h"
#include "rewards/CurrencyBar.h"

namespace hd {

// One currency as the ledger shows it: its definition, its counter, and the
// flying units of its reward animation.
struct CurrencyItem {
  Ref<Currency> currency;
  Ref<CurrencyBar> currencyBar;
  Ref<SceneObject> currencyPrefab;  // template of one flying unit
  Ref<SceneObject> poolHolder;      // where unit copies are made
  // Every unit made so far; a unit is free while its own flag is off. Not
  // scene data: it starts empty and only grows.
  std::vector<Ref<SceneObject>> currencyPool;
  ColorRGBA additionColor = ColorRGBA::Clear();  // the number's colour while it changes
  ColorRGBA defaultColor = ColorRGBA::Clear();   // the number's colour at rest
};

}  // namespace hd
