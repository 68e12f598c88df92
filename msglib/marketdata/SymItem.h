#pragma once
// CSymItem: the reference data of one tradable symbol (names, tick size, decimals, point value
// and margins), as the symbol replies carry it in their lists.

#include "platform/base/String.h"

class CSymItem {
 public:
  CSymItem() = default;
  CSymItem(const CSymItem&) = default;
  CSymItem& operator=(const CSymItem&) = default;
  virtual ~CSymItem() = default;

  // Appends the item's fields; the characters appended, or -1 when a value cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields up to and including the item's end field; the characters consumed, or -1 on a
  // malformed field.
  int OrvDecode(const char* text, const char* end);

  CString Sym;
  CString HyperSym;  // a second symbol text; equal to Sym unless sent
  CString ActivSym;  // a third symbol text; equal to Sym unless sent
  CString Category;
  CString CompanyName;
  double TickInc = 0;
  int Decimals = 0;
  double PointValue = 0;
  double Margin = 0;
  double MarginMulti = 0;
};
