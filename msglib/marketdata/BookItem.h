#pragma once
// CBookItem: one participant's entry on one side of a level-2 book, as a book reply carries it:
// a binary record with a one-byte length, prices scaled by the reply's display code.

#include "platform/base/String.h"

class CBookItem {
 public:
  CBookItem() = default;
  CBookItem(const CBookItem&) = default;
  explicit CBookItem(const CBookItem* other) {
    if (other) *this = *other;
  }
  CBookItem& operator=(const CBookItem&) = default;
  CBookItem& operator=(const CBookItem* other) {
    if (other) *this = *other;
    return *this;
  }
  virtual ~CBookItem() = default;

  // Appends the record; its length, or -1 when it does not fit its one-byte length (long
  // participant texts).
  int OrvEncode(CString& out, int priceDisplay) const;
  // Reads one record from [data, end); its length, which the caller steps over, or -1 when it
  // does not fit what arrived.
  int OrvDecode(const char* data, const char* end, int priceDisplay);

  char Side = 0;  // 'B' bid, 'S' offer
  int Size = 0;
  double Price = 0;
  CString Time;  // HHMMSS
  CString MarketMaker;
  CString EntryText;
  int EntryId = -1;  // -1: none
};
