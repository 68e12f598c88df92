#pragma once
// CTsSummaryRow: one row of a trade summary, the executions of one symbol, account, side,
// instrument and position effect added up. The allocation dialog lists its executions by these
// rows; the trade summary window shows the same record.

#include "platform/base/String.h"

class CTsSummaryRow {
 public:
  CTsSummaryRow() = default;
  CTsSummaryRow(const CTsSummaryRow&) = default;
  CTsSummaryRow& operator=(const CTsSummaryRow&) = default;
  virtual ~CTsSummaryRow() = default;

  // What the executions of the row have in common, as one text.
  CString Key;
  CString Acct;
  CString SideText;
  CString Symbol;
  CString Dest;
  char16_t PosEffect = 0;
  int Qty = 0;
  // Sum of quantity times price over the row's executions.
  double Value = 0;
  double AvgPrice = 0;
};
