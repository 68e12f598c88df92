#pragma once
// The rows of the order and trade monitor: one small object per order or trade that holds the
// cache's record (an order by a handle, empty once the cache let it go) and adds what the record
// lacks, the account's group and back-office texts, a trade's value and the row's display
// marks. A row never owns the cache's record; a row of the prior-date list owns its own, which
// the view frees with it.

#include <vector>

#include "manager/core/cache/RecordRefs.h"
#include "platform/base/String.h"

class CAcctItem;
class COrderUpdateItem;
class CTradeUpdateItem;

// One attribute letter and what it means.
struct TmLegendEntry {
  char letter;
  CString text;
};
// The attribute letters of trade rows (A to V) or of order rows (A to Z, a to n), in the order
// the rows show them.
std::vector<TmLegendEntry> TmAttributeLegend(bool trades);

class CTmOrderRow {
 public:
  CTmOrderRow() = default;
  CTmOrderRow(const CTmOrderRow&) = default;
  CTmOrderRow& operator=(const CTmOrderRow&) = default;
  virtual ~CTmOrderRow() = default;

  // The row of an order of `acct`: the back-office account is the order's own when it has one.
  static CTmOrderRow Make(const COrderRef& order, const CAcctItem& acct);

  // One letter per order flag that is set, in the legend's order; empty without a record.
  CString GetAttributeText() const;
  // The trailing stop's amount and increment when the order trails; else empty.
  CString GetTrailText() const;

  bool shown = false;
  bool expanded = false;
  bool statused = false;
  bool lastLeg = false;
  CString groupId;
  CString boGroupId;
  CString boAcct;
  COrderRef order;
  // What the list's counts hold for this row while it is listed (its leaves then).
  int countedLeaves = 0;
  // The row's key for the sort under way, when the sort column's values are numbers.
  double sortKey = 0;
};

class CTmTradeRow {
 public:
  CTmTradeRow() = default;
  CTmTradeRow(const CTmTradeRow&) = default;
  CTmTradeRow& operator=(const CTmTradeRow&) = default;
  virtual ~CTmTradeRow() = default;

  static CTmTradeRow Make(CTradeUpdateItem* trade, const CAcctItem& acct);

  CString GetAttributeText() const;
  // The settled amount when there is one, else quantity times price.
  void ComputeValue();
  void TakeAccountTexts(const CAcctItem& acct);

  bool shown = false;
  double tradeValue = 0;
  CString groupId;
  CString boGroupId;
  CString boAcct;
  CTradeUpdateItem* trade = nullptr;
  // What the list's counts hold for this row while it is listed (its quantity then).
  int countedQty = 0;
  double sortKey = 0;
};
