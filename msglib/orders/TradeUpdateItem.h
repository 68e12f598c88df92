#pragma once
// CTradeUpdateItem: the trade update's record as one entry of a list (kind 14): the trade list,
// trade query and basket order list replies carry it. It has the message's fields less the log
// entry, origin, account user fields and VezNo, plus the instrument (the message uses the
// base's). The record's flag of tag 206 is ClearFlag, since Clear is the method.

#include "msglib/core/FieldTable.h"
#include "msglib/orders/TradeUpdateFields.h"
#include "platform/base/String.h"

class CTradeUpdateItem : public CTradeUpdateFields {
 public:
  CTradeUpdateItem() = default;
  // Every field of `other`, HolderData left null.
  explicit CTradeUpdateItem(const CTradeUpdateItem* other);
  CTradeUpdateItem(const CTradeUpdateItem&) = default;
  CTradeUpdateItem(CTradeUpdateItem&&) = default;
  // Every record field; HolderData becomes null, since it belongs to the holder of `other`.
  CTradeUpdateItem& operator=(const CTradeUpdateItem& other);
  CTradeUpdateItem& operator=(CTradeUpdateItem&&) = default;
  virtual ~CTradeUpdateItem() = default;

  static const CFieldTable<CTradeUpdateItem>& Fields();

  // Every field to its default, HolderData null.
  void Clear();
  // Appends the record's fields (no list markers): the characters appended (0 for a record at
  // its defaults), -1 when a value cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields from `text` up to `end` through the first 26 field: the characters consumed
  // (what was read when the text ends first), -1 on a malformed field.
  int OrvDecode(const char* text, const char* end);

  char Instrument = 'E';  // the trade's instrument letter
  // The holder's own per-trade record: never coded; a copy keeps it, an assignment clears it.
  void* HolderData = nullptr;
};
