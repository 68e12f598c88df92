#pragma once
// CMarginTierItem: one tier of an account's margin schedule (list kind 38): Side 'B' belongs to
// the buy schedule, any other side to the sell schedule.

#include "platform/base/String.h"

class CMarginTierItem {
 public:
  CMarginTierItem() = default;
  CMarginTierItem(const CMarginTierItem& other) = default;
  explicit CMarginTierItem(const CMarginTierItem* other) {
    if (other) *this = *other;
  }
  CMarginTierItem& operator=(const CMarginTierItem& other) = default;
  virtual ~CMarginTierItem() = default;

  // The characters appended, or -1 (nothing appended) when a text cannot travel.
  int OrvEncode(CString& out) const;
  // Reads up to the end field (26), which is counted; the characters consumed, what was read
  // when the text ends first, or -1 on a malformed field.
  int OrvDecode(const char* text, const char* end = nullptr);

  char Instrument = 0;  // unlike the other records, 'E' is written here
  CString Acct;
  char Side = 0;
  double FloorPrice = 0;
  char Type1 = 0;
  double Value1 = 0;
  char Type2 = 0;
  double Value2 = 0;
};
