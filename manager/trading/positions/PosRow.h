#pragma once
// CPosRow: one line of the position summary. It shows one position record and carries what the
// window needs to list, filter, group, sort and draw it. Five kinds exist: position rows (the
// cache's record of an account's holding), group rows (a spread: the sum of its legs, with a
// record of the row's own), leg rows (one symbol of a spread, whose record and trades belong to
// the cache), the totals row and blank separator rows.
//
// A row owns its record only when it is a group row. Leg rows borrow the cache's spread rows:
// they never outlive the cache's spread map entry they were made from. The quote record is held
// by a handle, empty once the cache let it go.

#include <vector>

#include "manager/core/cache/RecordRefs.h"
#include "platform/base/String.h"

class CBaseCache;
class CPositionItemEx;
class CSpreadTradeRow;
class CTradeUpdateItem;

class CPosRow {
 public:
  CPosRow() { Reset(); }
  // Shares the other row's links and trades; never takes over a record it owns.
  CPosRow(const CPosRow& other);
  CPosRow& operator=(const CPosRow&) = delete;
  virtual ~CPosRow();

  // Not listed, no flag, no text, no trade; the links stay.
  void Reset();
  // The group's sums of its legs; a leg's figures from its trades. Other rows are left alone.
  void RecalcTotals(const CBaseCache& cache);

  // The figures of a leg worked out from its trades, its quote record, the currency rate and the
  // account's own position record of the symbol (`position`, may be null).
  static void RecalcLeg(CPositionItemEx& leg, const std::vector<CTradeUpdateItem*>& trades,
                        const CQuoteInfo* quote, double rate, const CPositionItemEx* position);

  bool IsSeparator() const;

  // The links first: the walks over every row read them and the flags, one cache line.
  CQuoteRef QuoteInfo;
  CPositionItemEx* PosItem = nullptr;
  // The cache's spread row a leg row shows; null for every other row.
  CSpreadTradeRow* Leg = nullptr;
  int Index = -1;
  bool IsShown = false;
  bool IsHidden = false;
  bool IsGroup = false;
  bool IsCacheRow = false;
  bool IsExpanded = false;
  bool IsDropTarget = false;
  bool DropAfter = false;
  CString QuoteSymbol;
  CString GroupId;
  CString BoGroupId;
  CString SpareText;
  CString Currency;
  CString AcctDescription;
  CString SpreadId;
  unsigned SpareWord1 = 0;
  unsigned SpareWord2 = 0;
  std::vector<CTradeUpdateItem*> Trades;
  // The key the list's last sort read.
  double sortKey = 0;
};
