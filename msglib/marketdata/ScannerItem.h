#pragma once
// CScannerItem: one row a market scanner reports: a symbol, up to four values (each present or
// absent by a bit of ValueFlags), a count and a text. It travels in the scanner reply's list as
// a binary record with a one-byte length; the values are prices at the fixed display code 14.

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CScannerItem {
 public:
  // ValueFlags: which values hold data.
  static constexpr BYTE kHasValue1 = 0x01;
  static constexpr BYTE kHasValue2 = 0x02;
  static constexpr BYTE kHasValue3 = 0x04;
  static constexpr BYTE kHasValue4 = 0x08;

  CScannerItem() = default;
  CScannerItem(const CScannerItem&) = default;
  CScannerItem& operator=(const CScannerItem&) = default;
  virtual ~CScannerItem() = default;

  void Clear() { *this = CScannerItem(); }
  // Appends the record; its length, or -1 when it does not fit its one-byte length.
  int OrvEncode(CString& out) const;
  // Reads one record from [data, end); its length, or -1 when it does not fit what arrived.
  // Values that are absent keep what the item held.
  int OrvDecode(const char* data, const char* end);

  CString Symbol;
  int Entitlement = 127;  // 127: no entitlement needed
  char Instrument = 'E';
  double Value1 = 0;
  double Value2 = 0;
  double Value3 = 0;
  double Value4 = 0;
  CString Text;
  int Count = 0;  // a negative count is not sent
  BYTE ValueFlags = 0;
};
