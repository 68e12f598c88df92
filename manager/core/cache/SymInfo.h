#pragma once
// The quantity last ordered in a symbol, one line of the symbol information file
// ("1=IBM~2=500~"), so that the order windows can propose it again.

#include "platform/base/String.h"

class CSymInfo {
 public:
  void Clear();
  // Tag 1 when the symbol is not empty, then tag 2 always.
  CString Encode() const;
  // Tag 1 the symbol, tag 2 the quantity, other tags ignored. False at a malformed field; the
  // fields read before it stay.
  bool Decode(const CString& line);

  CString Sym;
  int Qty = 0;
};
