#pragma once
// The destination and cover destination chosen for orders in symbols of one listing exchange and
// instrument; exchange "*" holds the defaults of its instrument. One line of the listing-exchange
// file each.

#include "platform/base/String.h"

class CListExchInfo {
 public:
  // Tags 1, 3 and 4 as texts, tag 2 its first character, in any order. False at a malformed
  // field; the fields before it stay.
  bool Decode(const CString& line);
  // Tags 1, 3, 4 when not empty, then tag 2 when set.
  CString Encode() const;
  // The key of the listing-exchange map: exchange, "_", instrument letter.
  CString Key() const;

  CString ListExch;
  char Instrument = 0;
  CString Dest;
  CString CoverDest;
};

CString ListExchKey(const CString& listExch, char instrument);
