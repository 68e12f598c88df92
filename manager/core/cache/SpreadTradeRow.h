#pragma once
// The trades of one symbol within one multi-leg option spread, with what the position summary
// needs to show them as a spread row: the spread, the currency, the account's groups and
// description, and a position record of the row's own (symbol, account, instrument and flags
// from the first trade) that the row's recalculation fills from its trades. The trades are
// borrowed from the trade store.

#include <memory>
#include <vector>

#include "manager/core/cache/PositionItemEx.h"
#include "platform/base/String.h"

class CTradeUpdateItem;

class CSpreadTradeRow {
 public:
  // Bit of the row position's Flags: the position belongs to a spread row.
  static constexpr int kSpreadRowPosition = 0x01;

  CSpreadTradeRow() : Position(std::make_unique<CPositionItemEx>()) {}
  virtual ~CSpreadTradeRow() = default;

  CString SpreadId;
  CString Currency;
  CString AcctGroup;
  CString BoGroup;
  CString AcctDescription;
  std::unique_ptr<CPositionItemEx> Position;  // the row's own, deleted with it
  std::vector<CTradeUpdateItem*> Trades;
};
