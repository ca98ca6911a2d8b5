/*
 * Registers a counter's icon and label references as named fields of the CurrencyBar component.
 */
#include "rewards/CurrencyBar.h"

#include "core/SceneObject.h"
#include "core/TextLabel.h"
#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(CurrencyBar, Behaviour) {
  type.Field("currencyIcon", &CurrencyBar::currencyIcon).Field("currencyText", &CurrencyBar::currencyText);
}

}  // namespace hd
