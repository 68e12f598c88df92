#pragma once
// CBasketItem: one basket record inside a basket list reply, list kind 35: name, issues and
// open issues, quantities, money bought and sold, status, values at the last, bid and ask, and
// the index data.

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"

class CBasketItem {
 public:
  CBasketItem() = default;
  CBasketItem(const CBasketItem&) = default;
  CBasketItem& operator=(const CBasketItem&) = default;
  virtual ~CBasketItem() = default;

  static const CFieldTable<CBasketItem>& Fields();
  void Clear();
  // Appends the record's fields (no list markers): the characters appended, -1 when a value
  // cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields from `text` up to `end` through the first 26 field: the characters consumed
  // (what was read when the text ends first), -1 on a malformed field.
  int OrvDecode(const char* text, const char* end);

  CString Station;
  CString BasketName;
  CString Time;
  int Issues = 0;
  int OpenIssues = 0;
  int Qty = 0;
  int LvsQty = 0;
  int CumExecQty = 0;
  double DollarsBot = 0;
  double DollarsSld = 0;
  int Status = 3;  // 0 travels
  double ValueLast = 0;
  double ValueBid = 0;
  double ValueAsk = 0;
  CString Index;
  int RecordId = 0;
  int Flags = 0;  // bit word, carried only
  int Delta = 0;
  double Multiplier = 0;
};
