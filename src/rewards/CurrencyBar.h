#pragma once
#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class SceneObject;
class TextLabel;

// One on-screen counter: the icon the flying units head for (it pulses as
// they arrive) and the label that shows the amount.
class CurrencyBar : public Behaviour {
 public:
  Ref<SceneObject> currencyIcon;
  Ref<TextLabel> currencyText;
};

}  // namespace hd
