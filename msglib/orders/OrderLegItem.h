#pragma once
// COrderLegItem: one leg of a complex (multi-leg) option order, carried in the order's leg list
// between 25=37~ and 26=37~.

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"

class COrderLegItem {
 public:
  COrderLegItem() = default;
  COrderLegItem(const COrderLegItem&) = default;
  COrderLegItem& operator=(const COrderLegItem&) = default;
  virtual ~COrderLegItem() = default;

  static const CFieldTable<COrderLegItem>& Fields();

  void Clear();
  // Appends the leg's fields (no list markers): the characters appended, -1 when a value
  // cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields from `text` up to `end` through the first 26 field: the characters consumed
  // (what was read when the text ends first), -1 on a malformed field.
  int OrvDecode(const char* text, const char* end);

  char LegInstrument = 0;
  CString LegSym;
  CString LegMaturity;  // YYYYMMDD
  double LegStrikePrice = 0;
  char LegOpenClose = 0;
  char LegPutCall = 0;
  char LegSide = 0;
  int LegRatioQty = 0;
  double LastPrice = 0;
  double BidPrice = 0;
  double AskPrice = 0;
  int SeqNo = 0;
  int OrderRecordId = 0;
  CString ClOrdId;
  CString LegTempId;
};
