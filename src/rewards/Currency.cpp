/*
 * Registers a currency's id, starting amount and cap settings as named fields of its component.
 */
#include "rewards/Currency.h"

#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(Currency, Component) {
  type.Field("id", &Currency::id)
      .Field("startAmount", &Currency::startAmount)
      .Field("isCapped", &Currency::isCapped)
      .Field("maxCap", &Currency::maxCap);
}

}  // namespace hd
