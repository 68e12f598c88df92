#pragma once
// COrderUpdateItem: the order update's record as one entry of a list (kind 12): the order list,
// order query and basket order list replies carry it. It has the message's fields less the
// log entry, origin and VezNo, plus the instrument (the message uses the base's) and the
// trigger price of a trailing stop.

#include "msglib/core/FieldTable.h"
#include "msglib/orders/OrderUpdateFields.h"
#include "platform/base/String.h"

class COrderUpdateItem : public COrderUpdateFields {
 public:
  COrderUpdateItem() = default;
  // Every field of `other`, HolderData left null.
  explicit COrderUpdateItem(const COrderUpdateItem* other);
  COrderUpdateItem(const COrderUpdateItem&) = default;
  COrderUpdateItem(COrderUpdateItem&&) = default;
  // Every record field; HolderData becomes null, since it belongs to the holder of `other`.
  COrderUpdateItem& operator=(const COrderUpdateItem& other);
  COrderUpdateItem& operator=(COrderUpdateItem&&) = default;
  virtual ~COrderUpdateItem() = default;

  static const CFieldTable<COrderUpdateItem>& Fields();

  // Every field to its default, HolderData null.
  void Clear();
  // Appends the record's fields (no list markers): the characters appended (0 for a record at
  // its defaults), -1 when a value cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields from `text` up to `end` through the first 26 field: the characters consumed
  // (what was read when the text ends first), -1 on a malformed field.
  int OrvDecode(const char* text, const char* end);

  char Instrument = 'E';  // the order's instrument letter
  double TriggerPrice = 0;
  // The holder's own per-order record: never coded; a copy keeps it, an assignment clears it.
  void* HolderData = nullptr;
};
