#pragma once
// CRoutingItem: one destination an account or a station may route to (list kind 23), with its
// giveup and instrument class.

#include "platform/base/String.h"

class CRoutingItem {
 public:
  // A null text gives an empty field.
  explicit CRoutingItem(const char* dest = nullptr, const char* giveup = nullptr,
                        char instrument = 'E')
      : Dest(dest), Giveup(giveup), Instrument(instrument) {}
  CRoutingItem(const CRoutingItem& other) = default;
  explicit CRoutingItem(const CRoutingItem* other) {
    if (other) *this = *other;
  }
  CRoutingItem& operator=(const CRoutingItem& other) = default;
  CRoutingItem& operator=(const CRoutingItem* other) {
    if (other && other != this) *this = *other;
    return *this;
  }
  virtual ~CRoutingItem() = default;

  // The characters appended, or -1 (nothing appended) when a text cannot travel.
  int OrvEncode(CString& out) const;
  // Reads up to the end field (26), which is counted; the characters consumed, what was read
  // when the text ends first, or -1 on a malformed field.
  int OrvDecode(const char* text, const char* end = nullptr);

  CString Dest;
  CString Giveup;
  char Instrument = 'E';
};
