#pragma once
// The text in which rows of symbols travel when the user drags them from one window to another:
// for each row "1=" and its symbol, then "2=" and its second form and "3=" and a third text
// when those lists reach that far, each field closed by "~". The n-th entries of the three lists
// belong to one row.

#include "platform/base/String.h"

class CDragAndDropInfo {
 public:
  // Longest drag text; rows that would make it longer are left out whole from the first field
  // that does not fit, so a reader never meets a cut value.
  static constexpr int kMaxText = 1023;

  CString IncodeFixString() const;
  // Appends the values of tags 1, 2 and 3 to their lists (other tags are skipped). False when
  // a malformed field stopped the reading; what was read before it stays.
  bool DecodeFixString(const CString& text);
  void Clear();

  CStringList Symbols;      // tag 1
  CStringList SecondTexts;  // tag 2
  CStringList ThirdTexts;   // tag 3
};
