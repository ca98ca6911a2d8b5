#pragma once
#include <cstdint>
#include <string>

#include "core/Component.h"

namespace hd {

// A credit or debit set up in scene data, for buttons and scripted scenes
// whose bindings can pass at most one argument: the id, amount and
// animated flag are fields, and the bindable methods pass them to the ledger.
class CurrencyTransaction : public Behaviour {
 public:
  std::string currencyId = "Cash";
  int32_t amount = 1;
  bool animated = false;

  void Add();                   // AddCurrency(currencyId, amount, animated)
  void AddAmount(int value);    // the same with another amount
  void Deduct();                // DeductCurrency(currencyId, amount)
  void DeductAmount(int value);
  void DeductAll();             // DeductCurrencyAll(currencyId)
};

}  // namespace hd
