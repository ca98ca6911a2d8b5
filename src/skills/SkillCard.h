#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "shell/SFXClip.h"

namespace hd {

class InventorySkillData;
class TextLabel;

// Shows one skill's gem price in the current level and sells one use when
// its buy control is pressed (Buy is bound to that button in scene data).
class SkillCard : public Behaviour {
 public:
  SFXClip purchaseSFX;
  Ref<TextLabel> skillPriceText;
  Ref<InventorySkillData> data;

  // The price of one use in the scene of that build index: entry
  // buildIndex - 1 of the price table. False when the table is empty.
  //
  // A scene outside the table takes its nearest entry (levels past the end
  // the last price, scenes below build index 1 the first), so a level added
  // without a longer table still sells at the latest price.
  static bool PriceInScene(const InventorySkillData& data, int buildIndex, int& price);

  void ApplyData();
  void Buy();

  void Start() override;

 private:
  bool CurrentPrice(int& price) const;
};

}  // namespace hd
