#pragma once
// CBasketItem: one basket record inside a basket list reply, list kind 35: name, issues and
// open issues, quantities, money bought and sold, status, values at the last, bid and ask, and
// the index data.

#include "msglib/core/FieldTable.h"
#include "msglib/orders/BasketFields.h"
#include "platform/base/String.h"

class CBasketItem : public CBasketFields {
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
};
