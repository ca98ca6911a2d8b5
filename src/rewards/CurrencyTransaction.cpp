/*
 * Forwards credits and debits from scene bindings to the currency ledger. Add and Deduct pass the
 * stored amount to their one-argument twins, and every request looks the ledger up afresh. With no
 * ledger in the scene, the call logs a warning and changes nothing. The animated flag goes along
 * with credits only.
 */
#include "rewards/CurrencyTransaction.h"

#include "core/Log.h"
#include "core/TypeRegistry.h"
#include "rewards/CurrencyManager.h"

namespace hd {
namespace {

CurrencyManager* Ledger() {
  CurrencyManager* ledger = CurrencyManager::Instance.Get();
  if (!ledger) Log::Warning("CurrencyTransaction: there is no currency ledger in the scene");
  return ledger;
}

}  // namespace

HD_COMPONENT(CurrencyTransaction, Behaviour) {
  type.Field("currencyId", &CurrencyTransaction::currencyId)
      .Field("amount", &CurrencyTransaction::amount)
      .Field("animated", &CurrencyTransaction::animated)
      .Method("Add", &CurrencyTransaction::Add)
      .Method("AddAmount", &CurrencyTransaction::AddAmount)
      .Method("Deduct", &CurrencyTransaction::Deduct)
      .Method("DeductAmount", &CurrencyTransaction::DeductAmount)
      .Method("DeductAll", &CurrencyTransaction::DeductAll);
}

void CurrencyTransaction::Add() { AddAmount(amount); }

void CurrencyTransaction::AddAmount(int value) {
  if (CurrencyManager* ledger = Ledger()) ledger->AddCurrency(currencyId, value, animated);
}

void CurrencyTransaction::Deduct() { DeductAmount(amount); }

// The ledger's return value is dropped: it is false whatever happened, so it tells the caller
// nothing.
void CurrencyTransaction::DeductAmount(int value) {
  if (CurrencyManager* ledger = Ledger()) ledger->DeductCurrency(currencyId, value);
}

void CurrencyTransaction::DeductAll() {
  if (CurrencyManager* ledger = Ledger()) ledger->DeductCurrencyAll(currencyId);
}

}  // namespace hd
