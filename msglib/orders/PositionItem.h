#pragma once
// CPositionItem: one position record (an account in a symbol) inside a position reply, list
// kind 17. Some of its reals travel with 12 digits where the position message uses 10.

#include "msglib/core/FieldTable.h"
#include "msglib/orders/PositionFields.h"
#include "platform/base/String.h"

class CPositionItem : public CPositionFields {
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
};
