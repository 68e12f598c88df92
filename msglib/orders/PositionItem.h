#pragma once
// CPositionItem: one position record (an account in a symbol) inside a position reply, list
// kind 17. Some of its reals travel with 12 digits where the position message uses 10.

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"

class CPositionItem {
 public:
  CPositionItem() = default;
  explicit CPositionItem(const CPositionItem* other) {
    if (other) *this = *other;
  }
  CPositionItem(const CPositionItem&) = default;
  CPositionItem& operator=(const CPositionItem&) = default;
  virtual ~CPositionItem() = default;

  static const CFieldTable<CPositionItem>& Fields();
  void Clear();
  // Appends the record's fields (no list markers): the characters appended, -1 when a value
  // cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields from `text` up to `end` through the first 26 field: the characters consumed
  // (what was read when the text ends first), -1 on a malformed field.
  int OrvDecode(const char* text, const char* end);

  char Instrument = 'E';  // the symbol's instrument letter
  CString Acct;
  CString Sym;
  int SharesBot = 0;
  int SharesSld = 0;
  int TicketsBot = 0;
  int TicketsSld = 0;
  double DollarsBot = 0;
  double DollarsSld = 0;
  double Real = 0;
  double PositionCost = 0;
  double DayPositionCost = 0;
  int RecordId = 0;
  int OpeningPosition = 0;
  int DayOpeningPos = 0;
  double ClosePrice = 0;
  int SharesSldLong = 0;
  int SharesSldShort = 0;
  int TicketsSldLong = 0;
  int TicketsSldShort = 0;
  double DollarsSldLong = 0;
  double DollarsSldShort = 0;
  int Locate = 0;
  CString LocateBroker;
  double MarkToMkt = 0;
  double MarginReq = 0;
  double MarginRelease = 0;
  int Flags = 0;  // bit word, carried only
};
