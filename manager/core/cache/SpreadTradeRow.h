#pragma once
// The trades of one symbol within one multi-leg option spread, with what the position summary
// needs to show them as a spread row: the spread, the currency, the account's groups and
// description, and the position's symbol, account, instrument and flags. The trades are
// borrowed from the trade store.

#include <vector>

#include "platform/base/String.h"

class CTradeUpdateItem;

class CSpreadTradeRow {
 public:
  virtual ~CSpreadTradeRow() = default;

  CString SpreadId;
  CString Currency;
  CString Sym;
  CString Acct;
  char Instrument = 'E';
  int Flags = 0;
  CString AcctGroup;
  CString BoGroup;
  CString AcctDescription;
  std::vector<CTradeUpdateItem*> Trades;
};
